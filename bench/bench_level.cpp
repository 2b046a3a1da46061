// Cost of a level frame played headless: the real Level1 scene driven by the
// autopilot through the real input path, with every update, fixed step,
// physics step, routine and tween of the run. Reported: the median frame,
// how many times faster than real time the whole level runs, and the heap
// allocations per frame in steady play (the drive bursts allocate one small
// routine each, which the budget allows).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "player/MovementController.h"

using namespace spin;

namespace {
constexpr float frameTime = 1.0f / 60.0f;

// Opens Level1 straight into gameplay with the autopilot finishing it.
void startRun(GameHarness& game) {
    Prefs::setInt(SceneViewManager::HOME_KEY, 0);
    game.loadLevel(1);
    Autopilot::install(AutopilotMode::Finish);
    game.step(2);
}

bool runOn() {
    MovementController* mc = MovementController::instance.get();
    return mc && !mc->isLevelComplete && !mc->isDead && GlobalValues::gameStarted;
}

void BM_LevelFrame(benchmark::State& state) {
    GameHarness game;
    startRun(game);
    for (auto _ : state) {
        if (!runOn()) {
            state.PauseTiming();
            startRun(game);
            state.ResumeTiming();
        }
        Engine::frame(frameTime);
    }
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

struct WholeLevel {
    int frames = 0;
    double seconds = 0;
    double medianUs = 0;
    double allocPerFrame = 0;
    bool completed = false;
};

WholeLevel playWholeLevel() {
    WholeLevel out;
    GameHarness game;
    startRun(game);
    std::vector<double> times;
    times.reserve(20000);
    std::uint64_t allocStart = 0;
    int allocFrames = 0;
    while (runOn() && out.frames < 20000) {
        // Steady play: after the start's one-time work (first starts, caches).
        if (out.frames == 120) allocStart = bench::allocationCount();
        const auto a = std::chrono::steady_clock::now();
        Engine::frame(frameTime);
        const auto b = std::chrono::steady_clock::now();
        const double us = std::chrono::duration<double, std::micro>(b - a).count();
        times.push_back(us);
        out.seconds += us * 1e-6;
        ++out.frames;
        if (out.frames > 120) ++allocFrames;
    }
    const std::uint64_t allocEnd = bench::allocationCount();
    out.completed = MovementController::instance && MovementController::instance->isLevelComplete;
    std::sort(times.begin(), times.end());
    out.medianUs = times.empty() ? 0 : times[times.size() / 2];
    out.allocPerFrame = allocFrames > 0 ? static_cast<double>(allocEnd - allocStart) / allocFrames : 0;
    return out;
}
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const WholeLevel run = playWholeLevel();
    const double gameSeconds = run.frames * static_cast<double>(frameTime);
    const double realtimeX = run.seconds > 0 ? gameSeconds / run.seconds : 0;
    char line[256];
    std::snprintf(line, sizeof line,
                  "level_frame frame_us=%.1f realtime_x=%.0f alloc_per_frame=%.2f frames=%d completed=%d", run.medianUs,
                  realtimeX, run.allocPerFrame, run.frames, run.completed ? 1 : 0);
    bench::printSummary(line);
    return 0;
}
