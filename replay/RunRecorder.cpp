/*
 * Records each level run as it is played, or feeds a recorded one back, as a system of the engine.
 * A run opens when a level's scene is built and closes at the next scene or at finishRun(). In
 * between, beginFrame() sets what RunInput will give, and endFrame() keeps the input read along
 * with a check byte of the game's state. A live run is then logged and, with a runs directory set,
 * written out; a replay only leaves its final line for ReplayPlayer to compare. replay() has to be
 * called before the level's scene is built.
 */
#include "replay/RunRecorder.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/ScoreManager.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "player/MovementController.h"
#include "replay/RunInput.h"
#include "replay/RunLevels.h"

namespace fs = std::filesystem;

namespace spin {
namespace {

std::unique_ptr<RunRecorder>& installed() {
    static std::unique_ptr<RunRecorder> r;
    return r;
}

// Room for ten minutes of frames at 60 a second before a vector grows.
constexpr std::size_t reservedFrames = 36000;

void mix(std::uint64_t& h, const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}
// Hashes the raw bytes of v, so T must have no padding and hold no pointers, whose bytes could
// differ between two equal runs.
template <class T>
void mixValue(std::uint64_t& h, const T& v) {
    mix(h, &v, sizeof v);
}

// Keys a run does not read and a run file should not carry (the device's
// identity, the promotion server's registrations, the key bindings).
bool leftOut(std::string_view key) {
    for (std::string_view k : {std::string_view(keys::deviceId), std::string_view(keys::appIdPlayerPrefs),
                               std::string_view(keys::promoSavedStoreUrl), std::string_view(keys::isDeviceRegistered),
                               std::string_view(keys::isNewAppIdRegistered), std::string_view(keys::keyBindings)})
        if (key == k) return true;
    return false;
}

// A file that cannot be opened reads as empty. writeRun() relies on that: with no best run kept
// yet, RunFile::read() refuses the empty bytes and the new run wins.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string levelTag(int level) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "level%02d", level);
    return buf;
}

// "Name#k/i/j:Leaf": the k-th root object of that name, then child indices; the
// leaf's name is kept to tell the player which button it was.
std::string buttonPath(GameObject& g) {
    std::vector<int> indices;
    Transform* t = &g.transform();
    while (t->parent()) {
        indices.push_back(t->siblingIndex());
        t = t->parent();
    }
    GameObject& root = t->gameObject();
    // Counts the roots of the same name that come before this one, as names alone may repeat: the
    // second root called Canvas gives Canvas#1.
    int k = 0;
    for (GameObject* r : World::roots()) {
        if (r == &root) break;
        if (r->name == root.name) ++k;
    }
    std::string path = root.name + "#" + std::to_string(k);
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) path += "/" + std::to_string(*it);
    return path + ":" + g.name;
}

// Undoes buttonPath() by walking down from the root, and gives null as soon as a part of the path
// does not fit the present scene.
Button* findButton(const std::string& path) {
    const auto colon = path.rfind(':');
    const auto hash = path.find('#');
    if (colon == std::string::npos || hash == std::string::npos || hash > colon) return nullptr;
    const std::string rootName = path.substr(0, hash);
    std::size_t at = hash + 1;
    const std::size_t slash = path.find('/', at);
    const int k = std::atoi(path.substr(at, std::min(slash, colon) - at).c_str());
    GameObject* root = nullptr;
    int seen = 0;
    for (GameObject* r : World::roots())
        if (r->name == rootName && seen++ == k) {
            root = r;
            break;
        }
    if (!root) return nullptr;
    Transform* t = &root->transform();
    at = std::min(slash, colon);
    // For Canvas#1/0/2:Pause this takes child 0 of the root, then child 2 of that, and stops at
    // the colon.
    while (t && at < colon && path[at] == '/') {
        ++at;
        const std::size_t next = std::min(path.find('/', at), colon);
        const int i = std::atoi(path.substr(at, next - at).c_str());
        t = i >= 0 && i < t->childCount() ? t->child(i) : nullptr;
        at = next;
    }
    // The indices may lead to another object if the scene has changed, so the name must agree too.
    if (!t || t->gameObject().name != path.substr(colon + 1)) return nullptr;
    return t->gameObject().getComponent<Button>();
}

} // namespace

// Replays compare this line as text, and writeRun() looks for " score=" in it, so its format is
// part of the run file's contents.
std::string RunEnd::line() const {
    char buf[256];
    std::snprintf(buf, sizeof buf, "run: level=%d result=%s score=%d money=%d distance=%d frames=%u hash=%016" PRIx64,
                  level, result, score, money, distance, frames, hash);
    return buf;
}

void RunRecorder::install(const RecorderOptions& options) {
    uninstall();
    auto r = std::make_unique<RunRecorder>();
    r->options_ = options;
    r->run_.frames.reserve(reservedFrames);
    r->run_.checks.reserve(reservedFrames);
    r->run_.taps.reserve(256);
    r->run_.stored.reserve(128);
    RunRecorder* self = r.get();
    Button::clickObserver = [](Button& b) {
        if (RunRecorder* rec = active()) rec->noteTap(b);
    };
    Engine::addSystem(self, -50); // after the input and the interface have had the frame's events
    installed() = std::move(r);
}

// The engine must let go of the recorder before it is destroyed. A run still open is not ended
// here, so finishRun() has to come first if that run is to be kept.
void RunRecorder::uninstall() {
    auto& r = installed();
    if (!r) return;
    Engine::removeSystem(r.get());
    Button::clickObserver = nullptr;
    Log::setErrorNote("");
    RunInput::startFrame(nullptr);
    r.reset();
}

RunRecorder* RunRecorder::active() {
    return installed().get();
}

// Keeps the pointer and copies nothing, so the file must live until the run ends; null goes back
// to recording. Clearing replayDone_ lets the next level scene begin a run.
void RunRecorder::replay(const RunFile* file) {
    replaying_ = file;
    replayDone_ = false;
}

void RunRecorder::applyStoredState(const RunFile& f) {
    // Everything goes first, since a key the recorded run did not have could change how the game
    // behaves.
    Prefs::deleteAll();
    for (const RunStored& s : f.stored) {
        if (s.type == RunStored::Type::Int) Prefs::setInt(s.key, static_cast<int>(s.number));
        if (s.type == RunStored::Type::Float) Prefs::setFloat(s.key, static_cast<float>(s.real));
        if (s.type == RunStored::Type::Text) Prefs::setString(s.key, s.text);
    }
    WallClock::setFixed(WallTime{f.wallUtc, f.wallOffset});
}

void RunRecorder::finishRun() {
    if (inRun_) endRun();
}

void RunRecorder::sceneBuilding() {
    const std::string& name = SceneManager::activeSceneName();
    if (inRun_) endRun();
    // Tested after endRun(), which may have just set it: a level that follows a finished replay is
    // not recorded.
    if (replayDone_) return;
    if (name.rfind("Level", 0) == 0 && name.size() > 5) beginRun(std::atoi(name.c_str() + 5));
}

void RunRecorder::beginRun(int level) {
    run_.frames.clear();
    run_.checks.clear();
    run_.taps.clear();
    run_.stored.clear();
    run_.runLine.clear();
    run_.gameVersion = SPIN_VERSION;
    run_.level = level;
    const std::string& levelFile = RunLevels::file(level);
    run_.levelHash = levelFile.empty() ? 0 : contentHash(readFile(levelFile));

    if (replaying_) {
        // The recorded run's start: its seed, clocks, wall clock and stored values.
        const RunFile& f = *replaying_;
        run_.seed = f.seed;
        run_.wallUtc = f.wallUtc;
        run_.wallOffset = f.wallOffset;
        run_.stored = f.stored;
        // Has to precede the Engine::clock() call below, which fills run_ from the clock in both
        // modes.
        Engine::setClock(
            {f.realTime, f.gameTime, f.fixedTime, static_cast<long>(f.frameCount), f.smoothDeltaTime, f.timeScale});
    } else {
        run_.seed = Random::nextSeed();
        const WallTime now = WallClock::read();
        run_.wallUtc = now.utc;
        run_.wallOffset = now.utcOffset;
        Prefs::visit([this](std::string_view key, const StoredValue& v) {
            if (leftOut(key)) return;
            RunStored s;
            s.key = key;
            s.type = v.type == StoredValue::Type::Int     ? RunStored::Type::Int
                     : v.type == StoredValue::Type::Float ? RunStored::Type::Float
                                                          : RunStored::Type::Text;
            s.number = v.number;
            s.real = v.real;
            // The player's name stays out of the file. An empty one is kept empty, so a replay can
            // still tell that no name was set.
            s.text = key == std::string_view(keys::playerName) && !v.text.empty() ? "Player" : std::string(v.text);
            run_.stored.push_back(std::move(s));
        });
        std::sort(run_.stored.begin(), run_.stored.end(),
                  [](const RunStored& a, const RunStored& b) { return a.key < b.key; });
    }
    const ClockState c = Engine::clock();
    run_.realTime = c.realTime;
    run_.gameTime = c.gameTime;
    run_.fixedTime = c.fixedTime;
    run_.frameCount = c.frameCount;
    run_.smoothDeltaTime = c.smoothDeltaTime;
    run_.timeScale = c.timeScale;
    Random::seed(run_.seed);
    inRun_ = true;
    last_ = RunEnd{};
    last_.level = level;

    currentFile_.clear();
    if (!options_.runsDir.empty() && !replaying_) {
        std::error_code ec;
        fs::create_directories(options_.runsDir, ec);
        // The next number after the highest run file there.
        long highest = 0;
        for (const auto& e : fs::directory_iterator(options_.runsDir, ec)) {
            const std::string n = e.path().filename().string();
            // atol() stops at the dash, so run-000007-level03.srun counts as 7 and the next file
            // is number 8. Names starting with best- are passed over.
            if (n.rfind("run-", 0) == 0) highest = std::max(highest, std::atol(n.c_str() + 4));
        }
        char name[64];
        std::snprintf(name, sizeof name, "run-%06ld-%s.srun", highest + 1, levelTag(level).c_str());
        currentFile_ = (fs::path(options_.runsDir) / name).string();
        // An error in this run names the run that shows it.
        Log::setErrorNote("in the run recorded in " + currentFile_);
    }
}

void RunRecorder::beginFrame() {
    if (!inRun_) {
        RunInput::startFrame(nullptr);
        return;
    }
    const std::size_t i = run_.frames.size();
    const FrameInput* replayed = nullptr;
    if (replaying_) {
        if (i < replaying_->frames.size()) {
            replayed = &replaying_->frames[i];
            // The recorded taps of this frame, in their order.
            for (const RunTap& t : replaying_->taps) {
                if (t.frame != i) continue;
                if (Button* b = findButton(t.button))
                    b->click();
                else
                    Log::warning("replay: frame " + std::to_string(i) + ": no button " + t.button);
            }
        } else {
            // Beyond the last recorded frame the game gets a fixed 1/60 s and no input, not the
            // live input. Static, so the pointer given to RunInput stays valid.
            static const FrameInput idle;
            replayed = &idle;
        }
    }
    RunInput::startFrame(replayed);
    if (!replaying_) RunInput::frame().dt = frameCode(Time::frameRealTime);
}

void RunRecorder::endFrame() {
    if (!inRun_) return;
    // Pushed before endNow(), which counts the frames, so the line includes this one. Frames and
    // checks grow together, one each, as RunFile::write() needs.
    run_.frames.push_back(RunInput::frame());
    last_ = endNow();
    run_.checks.push_back(checkByte(last_.hash));
}

void RunRecorder::noteTap(Button& b) {
    if (!inRun_ || replaying_) return;
    if (run_.taps.size() >= RunFile::maxTaps) return;
    // The current frame is not pushed until endFrame(), so frames.size() is its index, and
    // beginFrame() clicks the button at that same index in a replay. Clicks made by a replay are
    // not noted again.
    run_.taps.push_back({static_cast<std::uint32_t>(run_.frames.size()), buttonPath(b.gameObject())});
}

// A manager that does not exist leaves its fields at their defaults; the level falls back to the
// last one known.
RunEnd RunRecorder::endNow() const {
    RunEnd e;
    e.level = last_.level;
    if (LevelManager::instance) e.level = LevelManager::instance->playingLevelNum;
    if (GameManager* gm = GameManager::instance.get())
        e.result = gm->levelCompleteFlag ? "complete" : gm->gameOverFlag ? "over" : "unfinished";
    if (ScoreManager* sm = ScoreManager::instance.get()) {
        e.score = sm->totalScore;
        e.money = sm->totalEarnings;
    }
    if (MovementController* mc = MovementController::instance.get()) e.distance = static_cast<int>(mc->distanceCovered);
    e.frames = static_cast<std::uint32_t>(run_.frames.size());
    e.hash = stateHash();
    return e;
}

// Covers the player's motion, the score, the game time and the number of random draws, so a stray
// draw shows up even before it moves anything. Adding, dropping or reordering a field changes the
// hash, and older recordings would then differ.
std::uint64_t RunRecorder::stateHash() {
    std::uint64_t h = 1469598103934665603ull;
    if (MovementController* mc = MovementController::instance.get()) {
        const Vec3 p = mc->transform().position();
        const Quat q = mc->transform().rotation();
        mixValue(h, p);
        mixValue(h, q);
        if (mc->playerRig) {
            mixValue(h, mc->playerRig->velocity());
            mixValue(h, mc->playerRig->angularVelocity());
        }
        mixValue(h, mc->distanceCovered);
        mixValue(h, mc->isDead);
        mixValue(h, mc->isLevelComplete);
    }
    if (ScoreManager* sm = ScoreManager::instance.get()) {
        mixValue(h, sm->totalScore);
        mixValue(h, sm->multiplier);
        mixValue(h, sm->totalEarnings);
    }
    mixValue(h, Time::timeScale);
    mixValue(h, Time::time);
    mixValue(h, Random::draws());
    return h;
}

// Folds the eight bytes into one by xor, so each of them counts: 0x0102030405060708 gives 0x08.
std::uint8_t RunRecorder::checkByte(std::uint64_t h) {
    h ^= h >> 32;
    h ^= h >> 16;
    h ^= h >> 8;
    return static_cast<std::uint8_t>(h);
}

void RunRecorder::endRun() {
    inRun_ = false;
    if (!currentFile_.empty()) Log::setErrorNote("in the run recorded in " + currentFile_ + ", just ended");
    // last_ is from the last whole frame. It is used because the next scene may already be active
    // by now and the run's managers may be gone.
    RunEnd end = last_;
    end.frames = static_cast<std::uint32_t>(run_.frames.size());
    run_.runLine = end.line();
    lastLine_ = run_.runLine;
    if (replaying_) {
        replaying_ = nullptr;
        replayDone_ = true;
        return;
    }
    std::string line = lastLine_;
    if (!currentFile_.empty()) line += " file=" + fs::path(currentFile_).filename().string();
    Log::info(line);
    if (options_.printRunLines) {
        std::fputs((lastLine_ + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
    if (!currentFile_.empty()) writeRun(end);
}

void RunRecorder::writeRun(const RunEnd& end) {
    const std::vector<std::uint8_t> bytes = run_.write();
    // Written under another name and renamed afterwards, so currentFile_ does not appear half
    // written. The inner block closes the stream before the rename.
    const std::string tmp = currentFile_ + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            Log::warning("runs: cannot write " + tmp);
            return;
        }
    }
    std::error_code ec;
    fs::rename(tmp, currentFile_, ec);
    if (ec) {
        Log::warning("runs: cannot write " + currentFile_ + ": " + ec.message());
        fs::remove(tmp, ec);
        return;
    }
    lastFile_ = currentFile_;
    // The best completed run of the level: a higher score than the kept one's.
    if (std::strcmp(end.result, "complete") == 0) {
        const fs::path best = fs::path(options_.runsDir) / ("best-" + levelTag(run_.level) + ".srun");
        RunFile kept;
        std::string why;
        const bool better = !RunFile::read(readFile(best.string()), kept, why) || [&] {
            // The position found is that of the space before score, and 7 is the length of "
            // score=", so atoi() reads 1200 from " score=1200 money=5". An equal score keeps the
            // old run.
            const auto at = kept.runLine.find(" score=");
            return at == std::string::npos || end.score > std::atoi(kept.runLine.c_str() + at + 7);
        }();
        if (better) {
            fs::copy_file(currentFile_, best.string() + ".tmp", fs::copy_options::overwrite_existing, ec);
            if (!ec) fs::rename(best.string() + ".tmp", best, ec);
            if (ec) Log::warning("runs: cannot keep the best run in " + best.string() + ": " + ec.message());
        }
    }
    prune();
}

void RunRecorder::prune() {
    std::error_code ec;
    std::vector<std::string> runs;
    for (const auto& e : fs::directory_iterator(options_.runsDir, ec)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("run-", 0) == 0 && n.size() > 5 && n.substr(n.size() - 5) == ".srun") runs.push_back(n);
    }
    // The numbers are padded with zeros to six digits, so sorting by name puts the oldest first.
    std::sort(runs.begin(), runs.end());
    // At least 1, so the run just written survives.
    const std::size_t keep = static_cast<std::size_t>(std::max(1, options_.keepRuns));
    // With 12 runs and keep at 10 this removes indices 0 and 1; adding on the left instead of
    // subtracting avoids wrapping when there are fewer runs than keep.
    for (std::size_t i = 0; i + keep < runs.size(); ++i) fs::remove(fs::path(options_.runsDir) / runs[i], ec);
}

} // namespace spin
