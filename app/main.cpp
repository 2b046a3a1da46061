// The game's entry point: read the command line, set up, run the frame loop, shut down.
//
//   spinrush                       the game in a window, from "FirstScene"
//   spinrush --level 2             straight into "Level2" (its home view)
//   spinrush --headless --frames N N frames without window or sound device
//   spinrush --frames 90 --screenshot shot.png   a PNG of the 90th frame
//   spinrush --autoplay finish    the game plays itself (see content/Autopilot.h)
//   spinrush --replay FILE --headless   plays a recorded run again and checks its end
#include <CLI/CLI.hpp>
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/audio/Sounds.h"
#include "content/interface/UiArt.h"
#include "content/scenes/GameScenes.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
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
#include "replay/Replay.h"
#include "replay/RunFile.h"
#include "replay/RunRecorder.h"
#include "testing/Autopilot.h"
#include "testing/ScreenTour.h"
#include "ui/PlayerOptions.h"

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
    std::vector<SDL_Scancode> keys; // --keys: pressed one after another as the run starts
    std::string levelsDir;
    bool verbose = false;
    bool renderScaleSet = false; // --set renderScale=... was given
    std::string tour;            // --tour DIR: the screen tour's folder
    std::string tourSizes = "540x960,1280x720,360x640";
    std::string replay;       // --replay FILE
    bool replayForce = false; // play it even for another version or a changed level
};

// A command-line check for a whole number in [lo, hi], with a message that
// names the range in plain words (CLI11's own prints doubles to 300 digits).
CLI::Validator wholeNumber(long long lo, long long hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
            const bool digits = !text.empty() && text.size() <= 19 &&
                                std::all_of(text.begin() + (text[0] == '-' ? 1 : 0), text.end(),
                                            [](char c) { return c >= '0' && c <= '9'; }) &&
                                text != "-";
            if (!digits) return "needs a whole number from " + range + ", not \"" + text.substr(0, 40) + "\"";
            const long long v = std::stoll(text);
            if (v < lo || v > hi) return "needs a whole number from " + range + ", not " + text;
            return {};
        },
        "", "whole number");
}

// A command-line check that a folder exists.
CLI::Validator existingFolder() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::error_code ec;
            if (text.empty() || !std::filesystem::is_directory(text, ec))
                return "no such folder: \"" + text.substr(0, 200) + "\"";
            return {};
        },
        "", "folder");
}

// Exit codes a launcher or script can tell apart.
constexpr int exitUsage = 2;

constexpr int exitNoDisplay = 3;
constexpr int exitNoOpenGL = 4;
constexpr int exitRenderer = 5;
constexpr int exitScreenshot = 6;
constexpr int exitDataInUse = 7;
constexpr int exitTourFaults = 1;    // the screen tour found layout faults
constexpr int exitReplayDiffers = 8; // a replayed run did not end as recorded
constexpr int exitReplayRefused = 9; // a run file that cannot be played (damaged, another version, a changed level)

// The scripted keys of --keys: each goes down at its frame and up at the next.
void pressScriptedKey(const std::vector<SDL_Scancode>& keys, int frame) {
    constexpr int first = 60, every = 20;
    if (frame < first) return;
    const auto i = static_cast<std::size_t>((frame - first) / every);
    if (i >= keys.size()) return;
    if ((frame - first) % every == 0) spin::Input::injectKeyDown(keys[i]);
    if ((frame - first) % every == 1) spin::Input::injectKeyUp(keys[i]);
}

// Saved data, analytics and the settings record, before any scene exists.
// 0, or the exit code to stop with (after one line saying why).
int setUp(const Options& opt) {
    using namespace spin;
    if (opt.seedSet) Random::seed(opt.seed);
    Settings& settings = Settings::current();
    settings.applyEnvironment();
    // A replay plays on the run file's stored values in memory: the player's saves are not touched.
    const std::string folder = opt.replay.empty() ? DataFolder::open(opt.dataDir) : std::string();
    if (opt.replay.empty() && folder.empty() && DataFolder::parentMissing(opt.dataDir)) return exitUsage; // said why
    if (!folder.empty() && !DataFolder::claim(folder)) {
        Log::error("another copy of the game is using the data folder " + folder + "; only one can run on it");
        return exitDataInUse;
    }
    if (!folder.empty()) {
        Log::setFile((std::filesystem::path(folder) / "spinrush.log").string());
        // When saves stay in memory the store has said why; analytics stay there too
        // rather than add a second line about the same folder.
        if (Prefs::open((std::filesystem::path(folder) / Prefs::fileName).string()))
            Analytics::setFile((std::filesystem::path(folder) / "analytics.jsonl").string());
        if (const std::string mappings = (std::filesystem::path(folder) / "gamecontrollerdb.txt").string();
            std::filesystem::exists(mappings) && Input::addControllerMappings(mappings) < 0)
            Log::warning("gamepads: cannot read " + mappings);
    }
    // The player's stored choices, then the command line's overrides on top.
    PlayerOptions::load();
    for (const std::string& kv : opt.settings) {
        const auto eq = kv.find('=');
        if (eq == std::string::npos) {
            Log::error("--set needs key=value, not \"" + LogText::clean(kv) + "\"");
            return exitUsage;
        }
        if (!settings.set(kv.substr(0, eq), kv.substr(eq + 1))) return exitUsage; // it said why
    }
    // What --set gave wins over the stored choices for this run (nothing is stored).
    PlayerOptions::pauseOnFocusLoss = settings.pauseOnFocusLoss;
    if (opt.fullscreen) Application::fullscreen = true;
    if (opt.noVsync) Application::vsync = false;
    Sounds::prepare(); // made on worker threads while the rest starts
    const int levels = registerGameScenes(opt.levelsDir.empty() ? defaultLevelsDir() : opt.levelsDir);
    if (levels == 0) return exitUsage; // said why: nothing to play
    RecorderOptions recording;
    if (!folder.empty()) recording.runsDir = (std::filesystem::path(folder) / "runs").string();
    recording.printRunLines = !opt.autoplay.empty() || !opt.replay.empty();
    RunRecorder::install(recording);
    if (opt.level > levels) {
        Log::error("--level " + std::to_string(opt.level) + ": the game has " + std::to_string(levels) + " levels");
        return exitUsage;
    }
    return opt.autoplay.empty() || Autopilot::install(opt.autoplay) ? 0 : exitUsage;
}

// The scene a player's game starts in: "FirstScene", or "Level" N with --level.
bool startScene(const Options& opt) {
    using namespace spin;
    return SceneManager::loadSceneNow(opt.level > 0 ? "Level" + std::to_string(opt.level) : "FirstScene");
}

bool isSoftwareRenderer(const std::string& glDescription) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (glDescription.find(name) != std::string::npos) return true;
    return false;
}

// The settings screen changes what the player wants of the window; F11
// changes the window itself. Whichever moved last wins.
void applyWindowChoices(spin::Window& window) {
    using namespace spin;
    static bool shownFullscreen = window.fullscreen();
    if (window.fullscreen() != shownFullscreen) {
        shownFullscreen = window.fullscreen();
        PlayerOptions::fullscreen = shownFullscreen; // F11
        Application::fullscreen = shownFullscreen;
    } else if (Application::fullscreen != window.fullscreen()) {
        window.setFullscreen(Application::fullscreen);
        shownFullscreen = window.fullscreen();
    }
    const bool vsyncOn = window.swapMode() != SwapMode::Immediate;
    static bool askedVsync = Application::vsync;
    if (Application::vsync != askedVsync) {
        askedVsync = Application::vsync;
        if (vsyncOn != askedVsync) window.setVsync(askedVsync);
    }
}

// Plays a run file again headless: 0 when it ends as recorded, 8 (naming the
// first differing frame) when it does not, 9 when it cannot be played.
int replayHeadless(const Options& opt) {
    using namespace spin;
    RunFile file;
    ReplayReport report;
    if (!loadRunFile(opt.replay, opt.replayForce, file, report)) {
        Log::error(report.message);
        return exitReplayRefused;
    }
    report = replayHeadless(file, opt.replay);
    if (report.outcome == ReplayOutcome::Match) {
        std::fputs((report.message + "\n").c_str(), stdout);
        return 0;
    }
    Log::error(report.message);
    return report.outcome == ReplayOutcome::Differs ? exitReplayDiffers : exitReplayRefused;
}

int runHeadless(const Options& opt) {
    using namespace spin;
    Audio::open(false);
    Input::install();
    if (!opt.replay.empty()) return replayHeadless(opt);
    if (!startScene(opt)) return exitUsage;
    Engine::runFrames(opt.frames < 0 ? 60 : opt.frames);
    return 0;
}

// Keys of a replay in the window: the run's own input comes from its file.
struct ReplayControls {
    bool paused = false;
    bool fast = false; // two recorded frames a shown frame
    bool leave = false;
};

bool isPlayerInput(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_JOYAXISMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: return true;
    default: return false;
    }
}

// Opens a window, or logs why it cannot and gives the exit code that says so.
std::unique_ptr<spin::Window> openWindow(const spin::WindowOptions& wo, int& exitCode) {
    using namespace spin;
    WindowError why = WindowError::None;
    std::string message;
    std::unique_ptr<Window> window = Window::open(wo, &why, &message);
    if (!window) {
        Log::error(message);
        exitCode = why == WindowError::NoDisplay ? exitNoDisplay : exitNoOpenGL;
    }
    return window;
}

int runWindowed(const Options& opt) {
    using namespace spin;
    // A replay is read before anything opens: a file that cannot be played says so at once.
    RunFile replayFile;
    const bool replaying = !opt.replay.empty();
    if (replaying) {
        ReplayReport refused;
        if (!loadRunFile(opt.replay, opt.replayForce, replayFile, refused)) {
            Log::error(refused.message);
            return exitReplayRefused;
        }
    }
    ReplayControls controls;
    // init
    WindowOptions wo;
    wo.width = opt.width;
    wo.height = opt.height;
    wo.fullscreen = Application::fullscreen;
    wo.vsync = Application::vsync;
    wo.hidden = opt.hidden;
    int windowFailed = 0;
    std::unique_ptr<Window> window = openWindow(wo, windowFailed);
    if (!window) return windowFailed;
    const TextureHandle icon = uiart::appIcon(64);
    window->setIcon(icon->rgba.data(), icon->width, icon->height);
    window->onEvent = [replaying, &controls](const SDL_Event& e) {
        // Watching a run: Space or P pauses, F or 2 doubles the speed, Esc leaves;
        // nothing else the player does reaches the game.
        if (replaying && isPlayerInput(e)) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                const SDL_Scancode k = e.key.keysym.scancode;
                if (k == SDL_SCANCODE_SPACE || k == SDL_SCANCODE_P) controls.paused = !controls.paused;
                if (k == SDL_SCANCODE_F || k == SDL_SCANCODE_2) controls.fast = !controls.fast;
                if (k == SDL_SCANCODE_ESCAPE) controls.leave = true;
            }
            return;
        }
        Input::handleEvent(e);
    };
    Input::install();
    Input::openDevices();
    Audio::open(true);

    // The 3D resolution nobody chose: a software renderer (Mesa's llvmpipe and
    // friends) draws the scene small to keep 60 frames a second; a graphics
    // card draws it at the window's full size.
    if (!opt.renderScaleSet) {
        PlayerOptions::autoRenderScale = isSoftwareRenderer(window->glDescription()) ? Settings{}.renderScale : 1.0f;
        if (PlayerOptions::renderScale <= 0) Settings::current().renderScale = PlayerOptions::autoRenderScale;
    }
    Renderer renderer;
    renderer.setTargetSize(window->drawableWidth(), window->drawableHeight());
    renderer.setRenderScale(Settings::current().renderScale);
    if (!renderer.init()) return exitRenderer;
    Engine::addSystem(&renderer, 1000);
    Log::info("spinrush: " + window->glDescription());
    ReplayPlayer player;
    std::string cannotStart;
    if (replaying ? !player.start(replayFile, cannotStart) : !startScene(opt)) {
        if (!cannotStart.empty()) Log::error(cannotStart);
        Engine::removeSystem(&renderer);
        return replaying ? exitReplayRefused : exitUsage;
    }
    bool replayReported = false;

    // loop
    FramePacer pacer;
    int frame = 0;
    int status = 0;
    while (window->pumpEvents()) {
        // The game pauses its own run when the focus goes (see the pause key).
        Application::isFocused = window->focused();
        applyWindowChoices(*window);
        const float measured = pacer.beginFrame();
        // Measured frame times are kept to tenths of a millisecond, as the run file holds them.
        const float dt = opt.fixedFrameTime ? 1.0f / 60.0f : frameSeconds(frameCode(measured));
        renderer.setTargetSize(window->drawableWidth(), window->drawableHeight());
        renderer.setRenderScale(Settings::current().renderScale); // the settings screen may change it
        if (!replaying) {
            pressScriptedKey(opt.keys, frame);
            Engine::frame(dt);
        } else if (controls.leave) {
            break;
        } else if (controls.paused || player.done()) {
            renderer.render(); // the same moment again
        } else {
            for (int i = 0; i < (controls.fast ? 2 : 1) && !player.done(); ++i) player.step();
        }
        if (replaying && player.done() && !replayReported) {
            // The run is over; its picture stays until the player leaves.
            replayReported = true;
            const ReplayReport report = player.finish(opt.replay);
            std::fputs((report.message + "\n").c_str(), stdout);
            std::fflush(stdout);
            if (report.outcome != ReplayOutcome::Match) status = exitReplayDiffers;
        }
        ++frame;
        const bool last = opt.frames >= 0 && frame >= opt.frames;
        if (last && !opt.screenshot.empty() && !renderer.writeScreenshot(opt.screenshot)) status = exitScreenshot;
        window->swap();
        if (last) break;
        pacer.endFrame(Application::pacedFrameRate(), window->swapMode() != SwapMode::Immediate, window->refreshRate());
    }

    // shutdown
    Engine::quit();
    Engine::reset();
    Engine::removeSystem(&renderer);
    renderer.shutdown();
    return status;
}
// The screen tour: a hidden window, the renderer drawing offscreen at each
// tour size, the game driven through every screen on data folders of its own.
int runTour(const Options& opt) {
    using namespace spin;
    TourOptions tour;
    tour.outDir = opt.tour;
    tour.dataDir = opt.dataDir;
    tour.levelsDir = opt.levelsDir;
    if (!parseTourSizes(opt.tourSizes, tour.sizes)) {
        Log::error("--tour-sizes needs sizes like 540x960,1280x720, not \"" + LogText::clean(opt.tourSizes) + "\"");
        return exitUsage;
    }
    // The reference promotion server built beside the game serves the promotion panel.
    std::error_code ec;
    const std::filesystem::path promo =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "promo_server";
    if (!ec && std::filesystem::exists(promo, ec))
        tour.promoServer = promo.string();
    else
        Log::warning("tour: no promo_server beside the game; the promotion panel stays empty");

    for (const std::string& kv : opt.settings) {
        const auto eq = kv.find('=');
        if (eq == std::string::npos || !Settings::current().set(kv.substr(0, eq), kv.substr(eq + 1))) {
            Log::error("--set needs key=value, not \"" + LogText::clean(kv) + "\"");
            return exitUsage;
        }
    }
    WindowOptions wo;
    wo.width = tour.sizes.front().first;
    wo.height = tour.sizes.front().second;
    wo.hidden = true;
    wo.resizable = false;
    wo.vsync = false;
    int windowFailed = 0;
    std::unique_ptr<Window> window = openWindow(wo, windowFailed);
    if (!window) return windowFailed;
    Sounds::prepare();
    Audio::open(false); // silent: the tour is watched, not heard
    Renderer renderer;
    if (!opt.renderScaleSet)
        Settings::current().renderScale = isSoftwareRenderer(window->glDescription()) ? Settings{}.renderScale : 1.0f;
    renderer.setTargetSize(wo.width, wo.height);
    renderer.setRenderScale(Settings::current().renderScale);
    renderer.setPresentToWindow(false);
    if (!renderer.init()) return exitRenderer;
    const int faults = runScreenTour(tour, renderer);
    Engine::reset();
    renderer.shutdown();
    if (faults < 0) return exitUsage;
    return faults > 0 ? exitTourFaults : 0;
}
} // namespace

int main(int argc, char** argv) {
    using namespace spin;
    CLI::App cli{"Spin Rush: a spinning-top racing game"};
    cli.set_version_flag("--version", std::string("spinrush ") + SPIN_VERSION);
    Options opt;
    cli.add_flag("--headless", opt.headless, "Run without a window, sound device or GL");
    cli.add_option("--frames", opt.frames, "Stop after N frames")->check(wholeNumber(0, INT32_MAX));
    auto* dataDirOpt =
        cli.add_option("--data-dir", opt.dataDir, "Folder for saved data (default: $XDG_DATA_HOME/spinrush)");
    auto* seedOpt =
        cli.add_option("--seed", opt.seed, "Seed of the random generator")->check(wholeNumber(0, UINT32_MAX));
    cli.add_option("--level", opt.level, "Start at level scene N instead of the first scene")
        ->check(wholeNumber(1, INT32_MAX));
    cli.add_option("--set", opt.settings, "Override a setting: key=value (repeatable)");
    cli.add_option("--screenshot", opt.screenshot, "Write the last frame as a PNG (with --frames)");
    cli.add_option("--width", opt.width, "Window width in screen points")->check(wholeNumber(64, 16384));
    cli.add_option("--height", opt.height, "Window height in screen points")->check(wholeNumber(64, 16384));
    cli.add_flag("--fullscreen", opt.fullscreen, "Start in borderless full screen (F11 toggles)");
    cli.add_flag("--no-vsync", opt.noVsync, "Do not wait for the display's refresh");
    cli.add_flag("--hidden", opt.hidden, "Keep the window hidden (screenshots, measurements)");
    cli.add_flag("--fixed-frame-time", opt.fixedFrameTime,
                 "Step windowed frames by 1/60 s whatever they took, so that --frames N shows the same moment");
    std::string keyList;
    cli.add_option("--keys", keyList,
                   "Press these keys, comma-separated (\"Down,Return\"), one every 20 frames from frame 60 "
                   "(pictures of the keyboard focus)");
    cli.add_option("--autoplay", opt.autoplay,
                   "Let the game play itself (demos, screenshots): finish, crash, or finish-collect");
    cli.add_flag("--verbose", opt.verbose,
                 "Print every log line (normally only warnings and errors; all go to spinrush.log in the data folder)");
    cli.add_option("--tour", opt.tour,
                   "Visit every screen at each --tour-sizes size, write DIR/<screen>-<W>x<H>.png and "
                   "DIR/layout.json, print each layout fault; exit 1 when there is any");
    cli.add_option("--tour-sizes", opt.tourSizes,
                   "Window sizes of the screen tour (default: 540x960,1280x720,360x640)");
    cli.add_option(
        "--replay", opt.replay,
        "Play a recorded run file again (runs/ in the data folder); with --headless, check that it "
        "ends as recorded: exit 0 on a match, 8 naming the first differing frame, 9 when it cannot be played");
    cli.add_flag("--replay-force", opt.replayForce,
                 "Replay a run file recorded by another version or for a changed level, to find where it differs");
    cli.add_option("--levels-dir", opt.levelsDir, "Folder of the level files (default: the game's own)")
        ->check(existingFolder());
    // Every refusal is one line and exit code 2; help and version print as usual.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::Success& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        Log::error(LogText::clean(e.what()) + " (see --help)");
        return exitUsage;
    }
    for (std::size_t from = 0; !keyList.empty() && from <= keyList.size();) {
        const std::size_t comma = std::min(keyList.find(',', from), keyList.size());
        const std::string name = keyList.substr(from, comma - from);
        const SDL_Scancode k = SDL_GetScancodeFromName(name.c_str());
        if (k == SDL_SCANCODE_UNKNOWN) {
            Log::error("--keys: no key is called \"" + LogText::clean(name) + "\"");
            return exitUsage;
        }
        opt.keys.push_back(k);
        from = comma + 1;
    }
    opt.seedSet = seedOpt->count() > 0;
    opt.renderScaleSet = std::any_of(opt.settings.begin(), opt.settings.end(),
                                     [](const std::string& kv) { return kv.rfind("renderScale=", 0) == 0; });
    if (dataDirOpt->count() > 0 && opt.dataDir.empty()) {
        Log::error("--data-dir needs a folder name; leave the option out for the default folder");
        return exitUsage;
    }

    if (!opt.verbose) Log::setTerminalLevel(LogLevel::Warning);
    if (!opt.screenshot.empty() && opt.headless) {
        Log::error("--screenshot needs a window: it cannot be used with --headless");
        return exitUsage;
    }
    if (!opt.screenshot.empty() && opt.frames < 1) opt.frames = 1;
    if (!opt.tour.empty() && opt.headless) {
        Log::error("--tour draws its pictures in a hidden window: it cannot be used with --headless");
        return exitUsage;
    }
    if (!opt.tour.empty()) {
        const int status = runTour(opt);
        Audio::close();
        Log::setFile("");
        return status;
    }
    if (opt.headless) {
        // Nothing is drawn or heard: no music is made, and pictures are painted only if something reads them.
        spin::Sounds::withMusic = false;
        spin::uiart::bakeWhenRead = true;
    }
    if (const int refused = setUp(opt)) return refused;
    const int status = opt.headless ? runHeadless(opt) : runWindowed(opt);

    // shutdown: the run in progress ends with the game
    if (RunRecorder* rec = RunRecorder::active()) rec->finishRun();
    Engine::quit();
    RunRecorder::uninstall();
    Engine::reset();
    Audio::close();
    Analytics::setFile("");
    Prefs::close();
    Log::setFile("");
    return status;
}
