#pragma once
// A headless driver of the whole game for tests: loads scenes of the real build
// list, steps frames at a fixed frame time, drags the steering pad and clicks
// named buttons through the real pointer path, presses keys, reads state.
//
//   GameHarness game;                    // fresh data folder, real build list
//   game.startGame();                    // "FirstScene", as the binary starts
//   game.runSeconds(1);
//   game.click("PlayButton");
//   game.steer(12, 30);                  // 12 px right per frame for 30 frames
//   EXPECT_TRUE(GlobalValues::gameStarted);
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/math/Math.h"

namespace spin {

class GameObject;

struct HarnessOptions {
    std::string dataDir;   // saved data folder; empty: a fresh temporary one, removed at the end
    std::string levelsDir; // level files; empty: this source tree's levels/
    float frameTime = 1.0f / 60.0f;
    int screenWidth = 540; // the screen the pointer works on (portrait), in pixels
    int screenHeight = 960;
    bool quietLog = true;   // keep stderr clean; the capture still fills
    bool captureLog = true; // false: no capture until log() is first asked for (benchmarks:
                            // the capture's copies are not the game's allocations)
};

class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Loads "FirstScene" and runs frames until the level it loads is built.
    bool startGame(int maxFrames = 10);
    // Loads a scene of the build list at once (no frame runs).
    bool loadScene(std::string_view name);
    bool loadLevel(int sceneLevel) { return loadScene("Level" + std::to_string(sceneLevel)); }
    const std::string& sceneName() const;
    int levelCount() const { return levelCount_; }

    // Runs frames of the fixed frame time.
    void step(int frames = 1);
    // Runs frames for `seconds` of frame time (real time: paused frames count too).
    void runSeconds(float seconds);
    // Runs frames until `seconds` of game time passed (slow motion takes more
    // frames; at time scale 0 it gives up after maxFrames).
    void runGameSeconds(float seconds, int maxFrames = 100000);
    // Runs frames until pred() holds (checked after each frame) or maxSeconds of
    // frame time ran; returns whether it held.
    bool runUntil(const std::function<bool()>& pred, float maxSeconds);

    void setGameStarted(bool started);

    // The mouse pointer, in screen pixels with the origin at the lower-left corner.
    void pointerDown(Vec2 pixel);
    void pointerMove(Vec2 pixel);
    void pointerUp(Vec2 pixel);
    // Puts a finger on the steering pad, moves it dxPerFrame pixels right
    // each frame for `frames` frames, and lifts it.
    void steer(float dxPerFrame, int frames);
    // Holds a finger on the steering pad without lifting it; moveFinger() drags it.
    void touchPad();
    void moveFinger(float dx);
    void liftFinger();

    // Clicks the active button on an object named `name` at its centre, through
    // the pointer path (down, one frame, up, one frame). False when none is found
    // or something else on top took the click.
    bool click(std::string_view name);
    // True when an active, interactable button named `name` exists.
    bool hasButton(std::string_view name) const;

    // Keys by name ("Left", "Right", "A", "D", "Escape", "Space"): press and
    // release over one frame, or hold and release.
    void pressKey(std::string_view key);
    void holdKey(std::string_view key);
    void releaseKey(std::string_view key);

    // An active object by name, or nullptr.
    GameObject* find(std::string_view name) const;

    const std::string& dataDir() const { return dataDir_; }
    float frameTime() const { return options_.frameTime; }
    LogCapture& log();

private:
    Vec2 padPoint() const;

    HarnessOptions options_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    int levelCount_ = 0;
    Vec2 finger_{0};
    bool fingerDown_ = false;
    std::unique_ptr<LogCapture> log_;
};

} // namespace spin
