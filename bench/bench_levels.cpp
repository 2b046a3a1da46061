// Every shipped level played whole, headless, by the autopilot through the
// real input path: per level the median and 99th-percentile frame, the heap
// allocations per frame in steady play and how many times faster than real
// time it runs. The summary line names the worst level by median frame.
// A Google Benchmark case times the frames of the heaviest level as well.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "content/scenes/GameScenes.h"
#include "player/MovementController.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {
constexpr int warmFrames = 120;
constexpr int maxFrames = 30000;

struct LevelFigures {
    int level = 0;
    bench::PlayFigures play;
    double realtimeX = 0;
    bool completed = false;
};

LevelFigures playWholeLevel(int level) {
    LevelFigures out;
    out.level = level;
    GameHarness game;
    bench::startAutopilotRun(game, level);
    out.play = bench::playFrames(bench::playerRunOn, maxFrames, warmFrames);
    out.completed = MovementController::instance && MovementController::instance->isLevelComplete;
    out.realtimeX =
        out.play.seconds > 0 ? out.play.frames * static_cast<double>(bench::frameTime) / out.play.seconds : 0;
    return out;
}

int heaviestLevel = 12;

void BM_HeaviestLevelFrame(benchmark::State& state) {
    GameHarness game;
    bench::startAutopilotRun(game, heaviestLevel);
    bench::timeFrames(state, bench::playerRunOn, [&] { bench::startAutopilotRun(game, heaviestLevel); });
}
BENCHMARK(BM_HeaviestLevelFrame)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    const int levels = static_cast<int>(levelFiles(defaultLevelsDir()).size());
    std::vector<LevelFigures> all;
    LevelFigures worst;
    for (int level = 1; level <= levels; ++level) {
        const LevelFigures f = playWholeLevel(level);
        std::printf(
            "level %2d: frames=%d median_us=%.1f p99_us=%.1f alloc_per_frame=%.2f realtime_x=%.0f completed=%d\n",
            f.level, f.play.frames, f.play.medianUs, f.play.p99Us, f.play.allocPerFrame, f.realtimeX,
            f.completed ? 1 : 0);
        if (f.play.medianUs > worst.play.medianUs) worst = f;
        all.push_back(f);
    }
    heaviestLevel = worst.level > 0 ? worst.level : 1;
    bench::runBenchmarks(argc, argv);

    int completed = 0;
    double maxP99 = 0, maxAlloc = 0, minRealtime = all.empty() ? 0 : 1e18;
    for (const LevelFigures& f : all) {
        completed += f.completed;
        maxP99 = std::max(maxP99, f.play.p99Us);
        maxAlloc = std::max(maxAlloc, f.play.allocPerFrame);
        minRealtime = std::min(minRealtime, f.realtimeX);
    }
    char line[320];
    std::snprintf(line, sizeof line,
                  "levels_frame levels=%d completed=%d worst_level=%d worst_median_us=%.1f max_p99_us=%.1f "
                  "max_alloc_per_frame=%.2f min_realtime_x=%.0f",
                  levels, completed, worst.level, worst.play.medianUs, maxP99, maxAlloc, minRealtime);
    bench::printSummary(line);
    return 0;
}
