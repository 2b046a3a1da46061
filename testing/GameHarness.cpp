/*
 * Runs the whole game inside a test process by feeding it injected input and advancing engine
 * frames by hand. The constructor points the process-wide services (saved data, analytics, screen
 * size, input, scene list) at the chosen options, and the destructor resets the engine and then
 * closes the files. In between, the input methods only queue a press, move or key through Input.
 * The game reacts when step() runs a frame, so click(), steer() and pressKey() put frames between
 * their events, while the pointer, finger and hold methods leave that to the caller.
 */
#include "testing/GameHarness.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/scenes/GameScenes.h"
#include "core/GlobalValues.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/SteeringTarget.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Analytics.h"
#include "platform/services/LocalGamesService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace spin {
namespace {
std::string makeTempDir() {
    // mkdtemp() writes the chosen name over the X's in place, hence a local, writable string. On
    // failure the result is empty, and the constructor then opens neither saved data nor
    // analytics.
    std::string pattern = (std::filesystem::temp_directory_path() / "spinrush-harness-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

SDL_Scancode scancodeOf(std::string_view key) {
    if (key == "Left") return SDL_SCANCODE_LEFT;
    if (key == "Right") return SDL_SCANCODE_RIGHT;
    if (key == "Up") return SDL_SCANCODE_UP;
    if (key == "Down") return SDL_SCANCODE_DOWN;
    if (key == "A") return SDL_SCANCODE_A;
    if (key == "D") return SDL_SCANCODE_D;
    if (key == "Escape") return SDL_SCANCODE_ESCAPE;
    if (key == "Space") return SDL_SCANCODE_SPACE;
    if (key == "Return") return SDL_SCANCODE_RETURN;
    // The copy gives SDL the terminated string it needs, which a string_view does not promise. An
    // unknown name yields SDL_SCANCODE_UNKNOWN.
    return SDL_GetScancodeFromName(std::string(key).c_str()); // "J", "F1", "Tab" ...
}

// The active button on an object named `name`, first in hierarchy order.
Button* findButton(std::string_view name) {
    Button* found = nullptr;
    World::visitAll(false, [&](GameObject& g) {
        // An object with the right name but no enabled button is passed over, so a later namesake
        // can still match.
        if (g.name == name)
            if (auto* b = g.getComponent<Button>(); b && b->isActiveAndEnabled()) found = b;
        return found == nullptr;
    });
    return found;
}
} // namespace

GameHarness::GameHarness(HarnessOptions options) : options_(std::move(options)) {
    Log::setQuiet(options_.quietLog);
    if (options_.captureLog) log_ = std::make_unique<LogCapture>();
    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = makeTempDir();
        // Only a folder made here is deleted at the end; one passed in by the caller stays.
        ownsDataDir_ = !dataDir_.empty();
    } else {
        std::filesystem::create_directories(dataDir_);
    }
    if (!dataDir_.empty()) {
        Prefs::open((std::filesystem::path(dataDir_) / Prefs::fileName).string());
        Analytics::setFile((std::filesystem::path(dataDir_) / "analytics.jsonl").string());
    }
    Screen::setSize(options_.screenWidth, options_.screenHeight);
    Input::install();
    levelCount_ = registerGameScenes(options_.levelsDir.empty() ? defaultLevelsDir() : options_.levelsDir);
}

GameHarness::~GameHarness() {
    // Objects that store on destroy do so before the file closes.
    Engine::reset();
    Analytics::setFile("");
    Prefs::close();
    Log::setQuiet(false);
    if (ownsDataDir_) {
        // With an error code remove_all() reports failure without throwing; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

bool GameHarness::startGame(int maxFrames) {
    if (!loadScene("FirstScene")) return false;
    for (int i = 0; i < maxFrames; ++i) {
        step();
        if (SceneManager::activeSceneName() != "FirstScene") return true;
    }
    return false;
}

bool GameHarness::loadScene(std::string_view name) {
    return SceneManager::loadSceneNow(name);
}

LogCapture& GameHarness::log() {
    // A capture made here starts empty: lines logged before this first call are not in it.
    if (!log_) log_ = std::make_unique<LogCapture>();
    return *log_;
}

const std::string& GameHarness::sceneName() const {
    return SceneManager::activeSceneName();
}

// The games service's worker is let finish between frames, so its answers
// land on the same frame every run; the frames themselves never wait on it.
void GameHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (LocalGamesService* games = LocalGamesService::active()) games->waitIdle();
        Engine::frame(options_.frameTime);
    }
}

void GameHarness::runSeconds(float seconds) {
    // Rounded, not cut, so a quotient of 5.9999 still gives 6 frames. At 1/60 s a frame, 0.01 s is
    // 0.6 and runs one frame, 0.005 s is 0.3 and runs none.
    const int frames = static_cast<int>(std::lround(seconds / options_.frameTime));
    step(frames);
}

void GameHarness::runGameSeconds(float seconds, int maxFrames) {
    Engine::runGameSeconds(seconds, options_.frameTime, maxFrames);
}

bool GameHarness::runUntil(const std::function<bool()>& pred, float maxSeconds) {
    const int frames = static_cast<int>(std::lround(maxSeconds / options_.frameTime));
    for (int i = 0; i < frames; ++i) {
        // Tested before the frame, so a condition that already holds costs no frame; the test
        // after the loop covers the last one.
        if (pred()) return true;
        step();
    }
    return pred();
}

void GameHarness::setGameStarted(bool started) {
    GlobalValues::gameStarted = started;
}

void GameHarness::pointerDown(Vec2 pixel) {
    Input::injectPointerDown(pixel);
}
void GameHarness::pointerMove(Vec2 pixel) {
    Input::injectPointerMove(pixel);
}
void GameHarness::pointerUp(Vec2 pixel) {
    Input::injectPointerUp(pixel);
}

Vec2 GameHarness::padPoint() const {
    if (SteeringTarget* pad = SteeringTarget::current())
        if (auto* rect = pad->gameObject().getComponent<RectTransform>()) return rect->worldCenter();
    // The lower third of the screen, where the pad lies.
    return {options_.screenWidth * 0.5f, options_.screenHeight * 0.2f};
}

void GameHarness::touchPad() {
    // The pad's centre is read from its rectangle, so the layout has to be current first.
    Canvas::updateLayouts();
    finger_ = padPoint();
    fingerDown_ = true;
    Input::injectPointerDown(finger_, 0);
}

void GameHarness::moveFinger(float dx) {
    if (!fingerDown_) touchPad();
    // Moves add up and are not clamped to the screen: from x 270, 30 moves of 12 px end at 630,
    // beyond a width of 540.
    finger_.x += dx;
    Input::injectPointerMove(finger_, 0);
}

void GameHarness::liftFinger() {
    if (!fingerDown_) return;
    Input::injectPointerUp(finger_, 0);
    fingerDown_ = false;
}

void GameHarness::steer(float dxPerFrame, int frames) {
    touchPad();
    // Gives the press a frame of its own before the drag starts. With the one after the lift,
    // steer(12, 30) runs 32 frames.
    step();
    for (int i = 0; i < frames; ++i) {
        moveFinger(dxPerFrame);
        step();
    }
    liftFinger();
    step();
}

bool GameHarness::hasButton(std::string_view name) const {
    Button* b = findButton(name);
    return b && b->isInteractable();
}

bool GameHarness::click(std::string_view name) {
    Canvas::updateLayouts();
    Button* b = findButton(name);
    if (!b) {
        log().add({LogLevel::Info, "harness: no active button named " + std::string(name)});
        return false;
    }
    auto* rect = b->gameObject().getComponent<RectTransform>();
    if (!rect) return false;
    bool clicked = false;
    // The button's own event tells whether the press arrived, since something on top may take it.
    // The handler writes to a local variable, so the subscription must end before this function
    // returns.
    Subscription id = b->onClick.subscribe([&clicked] { clicked = true; });
    // Read once, so press and release land on the same pixel even if the button moves during the
    // frame between.
    const Vec2 at = rect->worldCenter();
    Input::injectPointerDown(at);
    step();
    Input::injectPointerUp(at);
    step();
    id.reset();
    return clicked;
}

void GameHarness::pressKey(std::string_view key) {
    holdKey(key);
    // Without this frame the key would go down and up before the game had run with it held.
    step();
    releaseKey(key);
    step();
}

void GameHarness::holdKey(std::string_view key) {
    Input::injectKeyDown(scancodeOf(key));
}
void GameHarness::releaseKey(std::string_view key) {
    Input::injectKeyUp(scancodeOf(key));
}

GameObject* GameHarness::find(std::string_view name) const {
    return GameObject::find(name);
}

} // namespace spin
