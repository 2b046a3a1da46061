// Rendered frames of a whole level in a 540 x 960 window (under Xvfb with
// Mesa's software renderer: `xvfb-run -a build/bench/bench_render_level`):
// the level scene played by the autopilot from the start to its end, every
// frame drawn and finished, at the default render scale (the software
// renderer's, or SPIN_RENDER_SCALE). `--level N` picks the level (default:
// the last, the hardest); the summary line gives the median and
// 99th-percentile frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "content/scenes/GameScenes.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"
#include "player/MovementController.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {
constexpr int width = 540, height = 960;
// Upper limit on timed frames, 200 seconds of game time at 60 steps a second, so that a run which
// neither ends nor fails still stops. The 60 warm-up frames come on top, which makes 12,060 frames
// at most.
constexpr int maxFrames = 12000;

// Returns 0 for no samples, which happens when the run ends within the warm-up; the summary then
// shows frames=0 and zero medians. It serves draw calls and triangles too, which is why those
// counts are kept as doubles.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}
} // namespace

int main(int argc, char** argv) {
    // The number of level files serves as the number of the last level, which holds as long as
    // levels are numbered from 1 without gaps.
    int level = static_cast<int>(levelFiles(defaultLevelsDir()).size());
    // Stops one short of the last argument so that a value always follows the flag: a trailing
    // `--level` is ignored. If the flag is repeated, the last one wins, and atoi turns text that
    // is no number into 0.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--level") == 0) level = std::atoi(argv[i + 1]);

    WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.vsync = false;
    wo.resizable = false;
    WindowError why = WindowError::None;
    std::string message;
    std::unique_ptr<Window> window = Window::open(wo, &why, &message);
    if (!window) {
        Log::error(message);
        return 1;
    }
    auto renderer = std::make_unique<Renderer>();
    renderer->setTargetSize(window->drawableWidth(), window->drawableHeight());
    Settings::current().applyEnvironment();
    renderer->setRenderScale(Settings::current().renderScale);
    if (!renderer->init()) return 1;
    renderer->setFinishEachFrame(true);

    std::vector<double> frameMs, drawCalls, triangles;
    frameMs.reserve(maxFrames);
    drawCalls.reserve(maxFrames);
    triangles.reserve(maxFrames);
    bool completed = false;
    {
        // The harness lives only in this block, so the game is gone before the renderer is taken
        // out of the engine and destroyed below.
        GameHarness game;
        Engine::addSystem(renderer.get(), 1000);
        keys::home.set(0);
        if (!game.loadLevel(level)) return 1;
        Autopilot::install(AutopilotMode::Finish);
        // Looks the controller up afresh on each call and counts a missing one as the end of the
        // run.
        auto runOn = [] {
            MovementController* mc = MovementController::instance.get();
            return mc && !mc->isLevelComplete && !mc->isDead && GlobalValues::gameStarted;
        };
        // The first two frames run unconditionally, so a level that does not yet report itself as
        // started cannot end the loop at once. From the third on, runOn and the frame limit
        // decide.
        for (int i = 0; i < 2 || (runOn() && static_cast<int>(frameMs.size()) < maxFrames); ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            Engine::frame(1.0f / 60.0f);
            window->swap();
            if (i < 60) continue; // warm up: uploads, first particles, caches
            frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            drawCalls.push_back(renderer->stats().drawCalls);
            triangles.push_back(renderer->stats().triangles);
        }
        // Read while the level still exists. It stays false when the player died or the frame
        // limit was reached.
        completed = MovementController::instance && MovementController::instance->isLevelComplete;
        Autopilot::uninstall();
    }
    Engine::removeSystem(renderer.get());
    // Fetched before the renderer is destroyed, for the summary line.
    const float scale = renderer->renderScale();
    renderer->shutdown();
    renderer.reset();
    window.reset();
    char line[360];
    std::snprintf(
        line, sizeof line,
        "render_level level=%d size=%dx%d frames=%zu frame_median_ms=%.2f frame_p99_ms=%.2f draw_calls_median=%.0f "
        "triangles_median=%.0f completed=%d render_scale=%.2f",
        level, width, height, frameMs.size(), percentile(frameMs, 0.5), percentile(frameMs, 0.99),
        percentile(drawCalls, 0.5), percentile(triangles, 0.5), completed ? 1 : 0, scale);
    bench::printSummary(line);
    return 0;
}
