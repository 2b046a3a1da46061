// The game's entry point: read the command line, set up, run the frame loop, shut down.
#include <CLI/CLI.hpp>
#include <SDL.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

#include "content/DemoScene.h"
#include "content/Sounds.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/window/Application.h"
#include "platform/window/Window.h"

namespace {
struct Options {
    bool headless = false;
    int frames = -1;
    std::string dataDir;
    std::uint32_t seed = 0;
    bool seedSet = false;
    std::string screenshot;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool noVsync = false;
    bool hidden = false;
    std::string scene;
};

// Exit codes a launcher or script can tell apart.
constexpr int exitNoDisplay = 3;
constexpr int exitNoOpenGL = 4;
constexpr int exitRenderer = 5;
constexpr int exitScreenshot = 6;
constexpr int exitUsage = 2;

// Loads the scene to start in: the one asked for, else the first of the
// build list (the demo scene while the game has none of its own).
bool startScene(const Options& opt) {
    using namespace spin;
    if (SceneManager::sceneCount() == 0) SceneManager::addScene(demo::sceneName, demo::buildScene);
    const std::string name = opt.scene.empty() ? SceneManager::nameAt(0) : opt.scene;
    return SceneManager::loadSceneNow(name);
}

int runHeadless(const Options& opt) {
    using namespace spin;
    Audio::open(false);
    if (!startScene(opt)) return exitUsage;
    Engine::runFrames(opt.frames < 0 ? 60 : opt.frames);
    return 0;
}

int runWindowed(const Options& opt) {
    using namespace spin;
    // init
    WindowOptions wo;
    wo.width = opt.width;
    wo.height = opt.height;
    wo.fullscreen = opt.fullscreen;
    wo.vsync = !opt.noVsync;
    wo.hidden = opt.hidden;
    WindowError why = WindowError::None;
    std::string message;
    std::unique_ptr<Window> window = Window::open(wo, &why, &message);
    if (!window) {
        Log::error(message);
        return why == WindowError::NoDisplay ? exitNoDisplay : exitNoOpenGL;
    }
    Audio::open(true); // after the window: a missing display is the one line a player sees
    // The one place window events reach the input system.
    window->onEvent = [](const SDL_Event& e) { Input::handleEvent(e); };
    Input::openDevices();

    Renderer renderer;
    renderer.setTargetSize(window->drawableWidth(), window->drawableHeight());
    if (!renderer.init()) return exitRenderer;
    Engine::addSystem(&renderer, 1000);
    Log::info("spinrush: " + window->glDescription());
    // Printable ASCII covers the game's texts: render those glyphs before play starts.
    if (auto font = Font::gameFont()) font->prewarm(U' ', U'~');
    if (!startScene(opt)) {
        Engine::removeSystem(&renderer);
        return exitUsage;
    }

    // loop
    FramePacer pacer;
    int frame = 0;
    int status = 0;
    while (window->pumpEvents()) {
        const bool paused = Settings::current().pauseOnFocusLoss && !window->focused();
        Application::isFocused = window->focused();
        if (paused) {
            window->waitEvents(100);
            pacer.restart();
            continue;
        }
        const float dt = pacer.beginFrame();
        renderer.setTargetSize(window->drawableWidth(), window->drawableHeight()); // also the Screen size
        Engine::frame(dt);
        ++frame;
        const bool last = opt.frames >= 0 && frame >= opt.frames;
        if (last && !opt.screenshot.empty() && !renderer.writeScreenshot(opt.screenshot)) status = exitScreenshot;
        window->swap();
        if (last) break;
        pacer.endFrame(Application::targetFrameRate, window->swapMode() != SwapMode::Immediate, window->refreshRate());
    }

    // shutdown
    Engine::reset();
    Engine::removeSystem(&renderer);
    renderer.shutdown();
    return status;
}
} // namespace

int main(int argc, char** argv) {
    using namespace spin;
    CLI::App cli{"Spin Rush: a spinning-top racing game"};
    cli.set_version_flag("--version", std::string("spinrush ") + SPIN_VERSION);
    Options opt;
    cli.add_flag("--headless", opt.headless, "Run without a window, sound device or GL");
    cli.add_option("--frames", opt.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", opt.dataDir, "Folder for saved data (default: $XDG_DATA_HOME/spinrush)");
    auto* seedOpt = cli.add_option("--seed", opt.seed, "Seed of the random generator");
    cli.add_option("--screenshot", opt.screenshot, "Write the last frame as a PNG (with --frames)");
    cli.add_option("--width", opt.width, "Window width in screen points")->check(CLI::Range(64, 16384));
    cli.add_option("--height", opt.height, "Window height in screen points")->check(CLI::Range(64, 16384));
    cli.add_flag("--fullscreen", opt.fullscreen, "Start in borderless full screen (F11 toggles)");
    cli.add_flag("--no-vsync", opt.noVsync, "Do not wait for the display's refresh");
    cli.add_flag("--hidden", opt.hidden, "Keep the window hidden (screenshots, measurements)");
    cli.add_option("--scene", opt.scene, "Scene to start in (default: the first of the build list)");
    CLI11_PARSE(cli, argc, argv);
    opt.seedSet = seedOpt->count() > 0;

    if (opt.seedSet) Random::seed(opt.seed);
    Input::install();
    // Real glyph metrics in both modes, so a headless run lays texts out as the window shows them.
    if (auto font = Font::gameFont()) FontMetrics::setDefault(font);
    if (!opt.screenshot.empty() && opt.headless) {
        Log::error("--screenshot needs a window: it cannot be used with --headless");
        return exitUsage;
    }
    if (!opt.screenshot.empty() && opt.frames < 1) opt.frames = 1;
    Sounds::prepare(); // made on worker threads while the rest starts
    const int status = opt.headless ? runHeadless(opt) : runWindowed(opt);
    Audio::close();
    Engine::reset();
    return status;
}
