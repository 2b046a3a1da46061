// The game's entry point: read the command line, set up, run the frame loop, shut down.
//
//   spinrush                       the game in a window, from "FirstScene"
//   spinrush --level 2             straight into "Level2" (its home view)
//   spinrush --headless --frames N N frames without window or sound device
//   spinrush --frames 90 --screenshot shot.png   a PNG of the 90th frame
//   spinrush --autoplay finish    the game plays itself (see content/Autopilot.h)
#include <CLI/CLI.hpp>
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/Autopilot.h"
#include "content/scenes/GameScenes.h"
#include "content/audio/Sounds.h"
#include "core/LevelManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Screen.h"
#include "platform/window/Application.h"
#include "platform/window/Window.h"

namespace {
struct Options {
    bool headless = false;
    int frames = -1;
    std::string dataDir;
    std::uint32_t seed = 0;
    bool seedSet = false;
    int level = 0;
    std::vector<std::string> settings;
    std::string screenshot;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool noVsync = false;
    bool hidden = false;
    bool fixedFrameTime = false;
    std::string autoplay;
    std::string levelsDir;
};

// Exit codes a launcher or script can tell apart.
constexpr int exitUsage = 2;
constexpr int exitNoDisplay = 3;
constexpr int exitNoOpenGL = 4;
constexpr int exitRenderer = 5;
constexpr int exitScreenshot = 6;

// Saved data, analytics and the settings record, before any scene exists.
bool setUp(const Options& opt) {
    using namespace spin;
    if (opt.seedSet) Random::seed(opt.seed);
    Settings& settings = Settings::current();
    settings.applyEnvironment();
    for (const std::string& kv : opt.settings) {
        const auto eq = kv.find('=');
        if (eq == std::string::npos) {
            Log::error("--set needs key=value, not \"" + kv + "\"");
            return false;
        }
        if (!settings.set(kv.substr(0, eq), kv.substr(eq + 1))) return false; // it said why
    }
    const std::string folder = DataFolder::open(opt.dataDir);
    if (!folder.empty()) {
        Prefs::open((std::filesystem::path(folder) / Prefs::fileName).string());
        Analytics::setFile((std::filesystem::path(folder) / "analytics.jsonl").string());
    }
    Sounds::prepare(); // made on worker threads while the rest starts
    const int levels = registerGameScenes(opt.levelsDir.empty() ? defaultLevelsDir() : opt.levelsDir);
    if (opt.level > levels) {
        Log::error("--level " + std::to_string(opt.level) + ": the game has " + std::to_string(levels) + " levels");
        return false;
    }
    return opt.autoplay.empty() || Autopilot::install(opt.autoplay);
}

// The scene a player's game starts in: "FirstScene", or "Level" N with --level.
bool startScene(const Options& opt) {
    using namespace spin;
    return SceneManager::loadSceneNow(opt.level > 0 ? "Level" + std::to_string(opt.level) : "FirstScene");
}

int runHeadless(const Options& opt) {
    using namespace spin;
    Audio::open(false);
    Input::install();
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
    window->onEvent = [](const SDL_Event& e) { Input::handleEvent(e); };
    Input::install();
    Input::openDevices();
    Audio::open(true);

    Renderer renderer;
    renderer.setTargetSize(window->drawableWidth(), window->drawableHeight());
    renderer.setRenderScale(Settings::current().renderScale);
    if (!renderer.init()) return exitRenderer;
    Engine::addSystem(&renderer, 1000);
    Log::info("spinrush: " + window->glDescription());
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
        const float measured = pacer.beginFrame();
        const float dt = opt.fixedFrameTime ? 1.0f / 60.0f : measured;
        renderer.setTargetSize(window->drawableWidth(), window->drawableHeight());
        Engine::frame(dt);
        ++frame;
        const bool last = opt.frames >= 0 && frame >= opt.frames;
        if (last && !opt.screenshot.empty() && !renderer.writeScreenshot(opt.screenshot)) status = exitScreenshot;
        window->swap();
        if (last) break;
        pacer.endFrame(Application::targetFrameRate, window->swapMode() != SwapMode::Immediate, window->refreshRate());
    }

    // shutdown
    if (LevelManager::instance) LevelManager::instance->onApplicationQuit();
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
    cli.add_option("--level", opt.level, "Start at level scene N instead of the first scene")
        ->check(CLI::PositiveNumber);
    cli.add_option("--set", opt.settings, "Override a setting: key=value (repeatable)");
    cli.add_option("--screenshot", opt.screenshot, "Write the last frame as a PNG (with --frames)");
    cli.add_option("--width", opt.width, "Window width in screen points")->check(CLI::Range(64, 16384));
    cli.add_option("--height", opt.height, "Window height in screen points")->check(CLI::Range(64, 16384));
    cli.add_flag("--fullscreen", opt.fullscreen, "Start in borderless full screen (F11 toggles)");
    cli.add_flag("--no-vsync", opt.noVsync, "Do not wait for the display's refresh");
    cli.add_flag("--hidden", opt.hidden, "Keep the window hidden (screenshots, measurements)");
    cli.add_flag("--fixed-frame-time", opt.fixedFrameTime,
                 "Step windowed frames by 1/60 s whatever they took, so that --frames N shows the same moment");
    cli.add_option("--autoplay", opt.autoplay,
                   "Let the game play itself (demos, screenshots): finish, crash, or finish-collect");
    cli.add_option("--levels-dir", opt.levelsDir, "Folder of the level files (default: the game's own)");
    CLI11_PARSE(cli, argc, argv);
    opt.seedSet = seedOpt->count() > 0;

    if (!opt.screenshot.empty() && opt.headless) {
        Log::error("--screenshot needs a window: it cannot be used with --headless");
        return exitUsage;
    }
    if (!opt.screenshot.empty() && opt.frames < 1) opt.frames = 1;
    if (!setUp(opt)) return exitUsage;
    const int status = opt.headless ? runHeadless(opt) : runWindowed(opt);

    // shutdown
    if (LevelManager::instance) LevelManager::instance->onApplicationQuit();
    Engine::reset();
    Audio::close();
    Analytics::setFile("");
    Prefs::close();
    return status;
}
