#include "testing/LevelPlay.h"

#include "content/scenes/GameScenes.h"
#include "content/scenes/LevelFile.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/audio/Audio.h"
#include "player/MovementController.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"

namespace spin {

namespace {
// A top crawling at a fifth of its usual pace still gets there in this time.
constexpr float slowPace = 15; // units a second
constexpr float spareSeconds = 60;

// One run: true when it was lost.
bool run(GameHarness& game, int level, LevelPlay& out) {
    keys::home.set(0); // straight into the race
    if (!game.loadLevel(level)) return false;
    Autopilot::install(AutopilotMode::Finish);
    bool lost = false;
    for (int frame = 0; frame < out.budget && !lost && !out.finished; ++frame, ++out.frames) {
        game.step(1);
        if (const MovementController* mc = MovementController::instance.get()) {
            out.finished = mc->isLevelComplete;
            lost = mc->isDead;
        }
        // A run also ends when the energy runs out, with the top still whole.
        if (const GameManager* gm = GameManager::instance.get()) lost = lost || gm->gameOverFlag;
    }
    Autopilot::uninstall();
    return lost;
}

LevelPlay play(GameHarness& game, const std::string& file, int level, int tries) {
    LevelPlay out;
    std::string error;
    const auto layout = loadLevelFile(file, error);
    if (!layout) return out; // the loader's refusal is reported by the checks
    out.budget = static_cast<int>((spareSeconds + static_cast<float>(layout->distance) / slowPace) / game.frameTime());
    Audio::open(false); // silent, as the game runs headless
    for (int t = 0; t < tries && !out.finished; ++t)
        if (run(game, level, out))
            ++out.losses;
        else
            break; // finished, or out of time: another run would end the same way
    return out;
}
} // namespace

LevelPlay playLevel(const std::string& levelsDir, int level, int tries) {
    const std::vector<std::string> files = levelFiles(levelsDir);
    if (level < 1 || level > static_cast<int>(files.size())) return {};
    HarnessOptions options;
    options.levelsDir = levelsDir;
    options.captureLog = false;
    GameHarness game(options);
    return play(game, files[static_cast<std::size_t>(level - 1)], level, tries);
}

std::vector<std::string> playFolder(const std::string& levelsDir) {
    std::vector<std::string> problems;
    const std::vector<std::string> files = levelFiles(levelsDir);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const LevelPlay p = playLevel(levelsDir, static_cast<int>(i + 1));
        if (p.finished || p.budget == 0) continue;
        if (p.losses > 0)
            problems.push_back(files[i] + ": the autopilot lost the level " + std::to_string(p.losses) +
                               (p.losses == 1 ? " time" : " times") + " and never finished it");
        else
            problems.push_back(files[i] + ": the autopilot did not finish the level within " +
                               std::to_string(p.budget) + " frames");
    }
    return problems;
}

} // namespace spin
