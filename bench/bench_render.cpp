// Frame time of the demo scene and of Level1's real scene played by the
// autopilot, in a 540 x 960 window (run it under Xvfb with Mesa's software
// renderer: `LP_NUM_THREADS=2 xvfb-run -a build/bench/bench_render`), and how
// the renderer's time splits between its own CPU work (culling, sorting,
// filling buffers) and the GL driver (every GL call and the wait for the
// picture, measured by finishing each frame). Both scenes are measured at
// the default render scale (the software renderer's, or SPIN_RENDER_SCALE)
// and, for comparison, at full scale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "content/scenes/DemoScene.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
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

// Members are destroyed in reverse order of declaration, so even without an explicit reset the
// renderer goes before the window it draws to.
struct Rig {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

// The one rig is built on first use and shared by the registered benchmark and main. Both pointers
// stay null until openRig has succeeded; main returns early when it fails, so the code after that
// uses them unchecked.
Rig& rig() {
    static Rig r;
    return r;
}

bool openRig() {
    WindowOptions wo;
    wo.width = width;
    wo.height = height;
    // With vsync on, swap could wait for the display's refresh, and the frame times would show
    // that interval instead of the cost of drawing.
    wo.vsync = false;
    wo.resizable = false;
    WindowError why = WindowError::None;
    std::string message;
    rig().window = Window::open(wo, &why, &message);
    if (!rig().window) {
        Log::error(message);
        return false;
    }
    rig().renderer = std::make_unique<Renderer>();
    rig().renderer->setTargetSize(rig().window->drawableWidth(), rig().window->drawableHeight());
    if (!rig().renderer->init()) return false;
    rig().renderer->setFinishEachFrame(true);
    // The engine gets a plain pointer while the rig keeps ownership. The renderer is added once,
    // here: loadDemo and measureLevel1 reset the engine without adding it again, so they count on
    // the registration outlasting Engine::reset.
    Engine::addSystem(rig().renderer.get(), 1000);
    return true;
}

// Rebuilds the demo from nothing and plays one second of game time (60 steps of 1/60 s) untimed,
// so that each measurement starts from the same point. Set the render scale before calling, so
// that the warm-up runs at the scale to be measured.
void loadDemo() {
    Engine::reset();
    SceneManager::setBuildList({{demo::sceneName, demo::buildScene}});
    SceneManager::loadSceneNow(demo::sceneName);
    for (int i = 0; i < 60; ++i) { // warm up: uploads, first particles, caches
        Engine::frame(1.0f / 60.0f);
        rig().window->swap();
    }
}

float defaultRenderScale() {
    Settings::current().applyEnvironment();
    return Settings::current().renderScale;
}

// The library may call this function several times with growing iteration counts, so scale and
// scene are set up on each call, outside the timed loop.
void BM_DemoFrame(benchmark::State& state) {
    rig().renderer->setRenderScale(defaultRenderScale());
    loadDemo();
    for (auto _ : state) {
        Engine::frame(1.0f / 60.0f);
        rig().window->swap();
    }
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Takes a copy, so sorting leaves the caller's samples in frame order. The index is p times the
// count, cut to the last element: 600 samples give index 594 for p = 0.99, and p = 1 would give
// 600, cut to 599. It needs at least one sample.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

bool runOn() {
    MovementController* mc = MovementController::instance.get();
    return mc && !mc->isLevelComplete && !mc->isDead && GlobalValues::gameStarted;
}

// Level1 in gameplay with the autopilot driving, past the start's uploads.
void startLevel1(GameHarness& game) {
    keys::home.set(0);
    game.loadLevel(1);
    Autopilot::install(AutopilotMode::Finish);
    for (int i = 0; i < 60; ++i) {
        Engine::frame(1.0f / 60.0f);
        rig().window->swap();
    }
}

struct LevelRender {
    double medianMs = 0, p99Ms = 0, maxMs = 0;
};

// Times exactly `frames` frames of play, however many runs of the level that takes. It leaves the
// engine reset and the scale at 1, so a later measurement has to set its own scale.
LevelRender measureLevel1(float scale, int frames) {
    rig().renderer->setRenderScale(scale);
    GameHarness game;
    startLevel1(game);
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    while (static_cast<int>(ms.size()) < frames) {
        // A finished or lost run is started again before the clock is read, so the reload and its
        // 60 warm-up frames stay out of the samples. Each pass stores one sample whatever the
        // run's state, so the loop always ends.
        if (!runOn()) startLevel1(game);
        const auto t0 = std::chrono::steady_clock::now();
        Engine::frame(1.0f / 60.0f);
        rig().window->swap();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Engine::reset();
    rig().renderer->setRenderScale(1);
    return {percentile(ms, 0.5), percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end())};
}
} // namespace

int main(int argc, char** argv) {
    if (!openRig()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Set again here because a benchmark filter on the command line may have skipped BM_DemoFrame,
    // which would otherwise have set the scale.
    const float defaultScale = defaultRenderScale();
    rig().renderer->setRenderScale(defaultScale);
    loadDemo();
    const int frames = 600;
    std::vector<double> frameMs, prepareMs, submitMs;
    // Room is reserved before the allocation counter is read; otherwise the growth of these
    // vectors would be counted as allocations of the frames.
    frameMs.reserve(frames);
    prepareMs.reserve(frames);
    submitMs.reserve(frames);
    const std::uint64_t allocBefore = bench::allocationCount();
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        Engine::frame(1.0f / 60.0f);
        rig().window->swap();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        prepareMs.push_back(rig().renderer->stats().prepareMs);
        submitMs.push_back(rig().renderer->stats().submitMs);
    }
    const double allocs = static_cast<double>(bench::allocationCount() - allocBefore) / frames;
    // The shares come from sums over the whole run, not from the medians, so the two add up to 1:
    // sums of 150 ms and 450 ms give 0.25 and 0.75.
    double prep = 0, sub = 0;
    for (int i = 0; i < frames; ++i) {
        prep += prepareMs[static_cast<std::size_t>(i)];
        sub += submitMs[static_cast<std::size_t>(i)];
    }
    // Copied before the full-scale run draws over it. Draw calls and triangles in the summary
    // therefore describe the last default-scale demo frame, not a median.
    const RenderStats st = rig().renderer->stats();
    std::vector<double> demoFullMs;
    demoFullMs.reserve(frames);
    rig().renderer->setRenderScale(1);
    loadDemo();
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        Engine::frame(1.0f / 60.0f);
        rig().window->swap();
        demoFullMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const LevelRender level = measureLevel1(defaultScale, frames);
    const LevelRender full = measureLevel1(1.0f, frames);
    char line[1024];
    std::snprintf(
        line, sizeof line,
        "render_demo size=%dx%d frames=%d frame_median_ms=%.2f frame_p99_ms=%.2f "
        "renderer_cpu_median_ms=%.3f gl_driver_median_ms=%.2f renderer_cpu_share=%.3f gl_driver_share=%.3f "
        "draw_calls=%d triangles=%d alloc_per_frame=%.2f render_scale=%.2f level1_median_ms=%.2f "
        "level1_p99_ms=%.2f level1_max_ms=%.2f level1_full_scale_median_ms=%.2f level1_full_scale_p99_ms=%.2f "
        "demo_full_scale_median_ms=%.2f",
        width, height, frames, percentile(frameMs, 0.5), percentile(frameMs, 0.99), percentile(prepareMs, 0.5),
        percentile(submitMs, 0.5), prep / (prep + sub), sub / (prep + sub), st.drawCalls, st.triangles, allocs,
        defaultScale, level.medianMs, level.p99Ms, level.maxMs, full.medianMs, full.p99Ms, percentile(demoFullMs, 0.5));
    // The order matters: the scene goes first, then the engine lets go of its pointer to the
    // renderer, then the renderer shuts down while its window is still open, and the window closes
    // last.
    Engine::reset();
    Engine::removeSystem(rig().renderer.get());
    rig().renderer->shutdown();
    rig().renderer.reset();
    rig().window.reset();
    bench::printSummary(line);
    return 0;
}
