#include "content/scenes/GameScenes.h"
#include "replay/RunLevels.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "content/interface/InterfaceKit.h"
#include "content/interface/NotificationCanvas.h"
#include "content/prefabs/BossPieces.h"
#include "content/prefabs/HazardPieces.h"
#include "content/prefabs/OpponentTop.h"
#include "content/prefabs/TrackPieces.h"
#include "content/scenes/LevelScene.h"
#include "content/scenes/PlayerSelectionScene.h"
#include "core/LevelLoaderScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/core/Scenes.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"

namespace spin {
namespace {
namespace fs = std::filesystem;

// The number in levelNN.json, or -1 when the name is not a level file's.
long levelNumberOf(const std::string& name) {
    // The shortest name that passes has 11 characters: "level", one digit and ".json". The size
    // test must stay first, because on a name under 5 characters the subtraction would wrap and
    // substr would throw.
    if (name.size() < 11 || name.rfind("level", 0) != 0 || name.substr(name.size() - 5) != ".json") return -1;
    // For "level07.json", 12 characters long, this takes 2 characters from offset 5: "07", which
    // becomes 7.
    const std::string digits = name.substr(5, name.size() - 10);
    // At most six digits, so std::stol cannot run out of range and throw. The digit test also
    // keeps out signs, spaces and names such as "level1a.json", which stol alone would accept.
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stol(digits);
}

} // namespace

// An installed game keeps its levels beside its binary's prefix
// (bin/spinrush -> share/spinrush/levels); a build tree uses the source tree's.
std::string defaultLevelsDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An unreadable link or a missing folder is no error here; both fall through to the source
    // tree's levels.
    if (!ec) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "spinrush" / "levels";
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    return std::string(SPIN_SOURCE_DIR) + "/levels";
}

std::vector<std::string> levelFiles(const std::string& levelsDir) {
    std::vector<std::pair<long, std::string>> found;
    std::error_code ec;
    fs::directory_iterator it(levelsDir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const long number = levelNumberOf(it->path().filename().string());
        if (number < 0) continue;
        if (number == 0) {
            Log::error("levels: skipping " + it->path().string() + ": level numbers start at 1");
            continue;
        }
        // A link loop or a link into a folder we cannot enter: skip it, keep the rest.
        std::error_code entryError;
        const bool regular = it->is_regular_file(entryError);
        if (entryError) {
            Log::error("levels: skipping " + LogText::clean(it->path().string(), 200) + ": " + entryError.message());
            continue;
        }
        if (!regular) {
            // A folder, a FIFO (opening one would block the start) or a device named like a level.
            const fs::file_type type = it->status(entryError).type();
            const char* what = type == fs::file_type::directory ? "a folder"
                               : type == fs::file_type::fifo    ? "a FIFO"
                                                                : "not a regular file";
            Log::error("levels: skipping " + LogText::clean(it->path().string(), 200) + ": " + what +
                       ", not a level file");
            continue;
        }
        found.emplace_back(number, it->path().string());
    }
    if (ec) Log::error("levels: cannot read " + levelsDir + ": " + ec.message());
    // By number, so that level10 comes after level9; a gap or a second file for
    // one number ends the list there rather than shifting every later level.
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (const auto& [number, file] : found) {
        const long expected = static_cast<long>(out.size()) + 1;
        if (number != expected) {
            if (number < expected)
                Log::error("levels: " + file + " is a second file for level " + std::to_string(number) +
                           "; levels from there on are left out");
            else
                Log::error("levels: level " + std::to_string(expected) + " is missing in " + levelsDir +
                           "; levels from there on are left out");
            break;
        }
        out.push_back(file);
    }
    return out;
}

void buildFirstScene() {
    buildNotificationCanvas();
    GameObject* loader = GameObject::create("LevelLoader");
    loader->addComponent<LevelLoaderScript>();
}

void buildPlayerSelectionScene() {
    buildPlayerSelection();
}

// The loading screen shown by the next-level loader while the scene is built.
GameObject* buildLoadingScreen() {
    Canvas* canvas = Canvas::create("LoadingScreen", 100);
    Transform* root = &canvas->transform();
    kit::picture(kit::fill("Backdrop", root), nullptr, uiart::colors::night, true);
    kit::TextStyle style;
    style.size = 90;
    style.color = uiart::colors::lemon;
    kit::label("Label", root, {0.5f, 0.5f}, {0, 0}, {900, 160}, "LOADING...", style);
    return &canvas->gameObject();
}

int registerGameScenes(const std::string& levelsDir) {
    registerTrackPieces();
    registerHazardPieces();
    registerOpponentPieces();
    registerBossPieces();
    LoadingScreenLoader::screenPrefab = buildLoadingScreen;
    std::vector<std::pair<std::string, SceneBuilder>> scenes;
    scenes.emplace_back("FirstScene", buildFirstScene);
    scenes.emplace_back(PLAYER_SELECTION_SCENE, buildPlayerSelectionScene);
    const std::vector<std::string> files = levelFiles(levelsDir);
    RunLevels::files() = files;
    for (std::size_t i = 0; i < files.size(); ++i)
        scenes.emplace_back("Level" + std::to_string(i + 1), [file = files[i]] { buildLevelScene(file); });
    std::error_code ec;
    if (files.empty() && fs::is_directory(levelsDir, ec)) Log::error("levels: no level files in " + levelsDir);
    SceneManager::setBuildList(std::move(scenes));
    return static_cast<int>(files.size());
}

} // namespace spin
