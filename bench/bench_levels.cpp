// Every shipped level played whole, headless, by the autopilot through the
// real input path: per level the median and 99th-percentile frame, the heap
// allocations per frame in steady play and how many times faster than real
// time it runs. The summary line names the worst level by median frame.
// A Google Benchmark case times the frames of the heaviest level as well.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "content/scenes/GameScenes.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "player/MovementController.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {
constexpr float frameTime = 1.0f / 60.0f;
constexpr int warmFrames = 120;
constexpr int maxFrames = 30000;

void startRun(GameHarness& game, int level) {
    Prefs::setInt(SceneViewManager::HOME_KEY, 0);
    game.loadLevel(level);
    Autopilot::install(AutopilotMode::Finish);
    game.step(2);
}

bool runOn() {
    MovementController* mc = MovementController::instance.get();
    return mc && !mc->isLevelComplete && !mc->isDead && GlobalValues::gameStarted;
}

struct LevelFigures {
    int level = 0;
    int frames = 0;
    double medianUs = 0, p99Us = 0, allocPerFrame = 0, realtimeX = 0;
    bool completed = false;
};

LevelFigures playWholeLevel(int level) {
    LevelFigures out;
    out.level = level;
    GameHarness game;
    startRun(game, level);
    std::vector<double> times;
    times.reserve(maxFrames);
    std::uint64_t allocStart = bench::allocationCount();
    double seconds = 0;
    while (runOn() && out.frames < maxFrames) {
        if (out.frames == warmFrames) allocStart = bench::allocationCount();
        const auto a = std::chrono::steady_clock::now();
        Engine::frame(frameTime);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - a).count();
        times.push_back(us);
        seconds += us * 1e-6;
        ++out.frames;
    }
    const std::uint64_t allocEnd = bench::allocationCount();
    out.completed = MovementController::instance && MovementController::instance->isLevelComplete;
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        out.medianUs = times[times.size() / 2];
        out.p99Us = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    }
    const int steady = out.frames - warmFrames;
    out.allocPerFrame = steady > 0 ? static_cast<double>(allocEnd - allocStart) / steady : 0;
    out.realtimeX = seconds > 0 ? out.frames * static_cast<double>(frameTime) / seconds : 0;
    return out;
}

int heaviestLevel = 12;

void BM_HeaviestLevelFrame(benchmark::State& state) {
    GameHarness game;
    startRun(game, heaviestLevel);
    for (auto _ : state) {
        if (!runOn()) {
            state.PauseTiming();
            startRun(game, heaviestLevel);
            state.ResumeTiming();
        }
        Engine::frame(frameTime);
    }
}
BENCHMARK(BM_HeaviestLevelFrame)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    const int levels = static_cast<int>(levelFiles(defaultLevelsDir()).size());
    std::vector<LevelFigures> all;
    LevelFigures worst;
    for (int level = 1; level <= levels; ++level) {
        const LevelFigures f = playWholeLevel(level);
        std::printf("level %2d: frames=%d median_us=%.1f p99_us=%.1f alloc_per_frame=%.2f realtime_x=%.0f completed=%d\n",
                    f.level, f.frames, f.medianUs, f.p99Us, f.allocPerFrame, f.realtimeX, f.completed ? 1 : 0);
        if (f.medianUs > worst.medianUs) worst = f;
        all.push_back(f);
    }
    heaviestLevel = worst.level > 0 ? worst.level : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    int completed = 0;
    double maxP99 = 0, maxAlloc = 0, minRealtime = all.empty() ? 0 : 1e18;
    for (const LevelFigures& f : all) {
        completed += f.completed;
        maxP99 = std::max(maxP99, f.p99Us);
        maxAlloc = std::max(maxAlloc, f.allocPerFrame);
        minRealtime = std::min(minRealtime, f.realtimeX);
    }
    char line[320];
    std::snprintf(line, sizeof line,
                  "levels_frame levels=%d completed=%d worst_level=%d worst_median_us=%.1f max_p99_us=%.1f "
                  "max_alloc_per_frame=%.2f min_realtime_x=%.0f",
                  levels, completed, worst.level, worst.medianUs, maxP99, maxAlloc, minRealtime);
    bench::printSummary(line);
    return 0;
}
