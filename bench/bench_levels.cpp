// Every shipped level played whole, headless, by the autopilot through the
// real input path. Per level one line with the same keys as bench_level's:
// the median, p99 and slowest frame (the level played three times, each frame
// at its fastest, the autopilot's own time left out), the slowest frame over
// the median, the heap allocations per frame in steady play (the frames' own,
// on the main thread) and, when valgrind is installed, the game's instructions
// per frame counted by callgrind inside Engine::frame (the autopilot's share
// left out). The summary line names the worst level by each figure.
// A Google Benchmark case times the frames of the heaviest level as well.
// SPIN_BENCH_NO_CALLGRIND=1 skips the callgrind runs (a quick look at the times).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    bench::PlayFigures staged; // a fourth play with its stages timed
    bench::FrameInstructions instructions;
    bool completed = false;
};

LevelFigures playWholeLevel(int level, bool timeStages = false) {
    LevelFigures out;
    out.level = level;
    HarnessOptions options;
    options.captureLog = false;
    GameHarness game(options);
    bench::startAutopilotRun(game, level);
    out.play = bench::playFrames(bench::playerRunOn, maxFrames, warmFrames, timeStages);
    out.completed = MovementController::instance && MovementController::instance->isLevelComplete;
    return out;
}

// The level three times over, each frame taken at its fastest.
LevelFigures measureLevel(int level) {
    std::vector<bench::PlayFigures> runs;
    LevelFigures out;
    out.completed = true;
    for (int i = 0; i < 3; ++i) {
        LevelFigures run = playWholeLevel(level);
        out.completed = out.completed && run.completed;
        runs.push_back(std::move(run.play));
    }
    out.level = level;
    out.play = bench::fastestFrames(runs);
    out.play.allocPerFrame = runs.front().allocPerFrame;
    out.staged = playWholeLevel(level, true).play;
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
    // The child run under callgrind: one whole level, then its frame count.
    if (argc == 2 && std::strncmp(argv[1], "--level-only=", 13) == 0) {
        const LevelFigures run = playWholeLevel(std::atoi(argv[1] + 13));
        std::printf("frames=%d\n", run.play.frames);
        return run.completed ? 0 : 1;
    }
    const int levels = static_cast<int>(levelFiles(defaultLevelsDir()).size());
    const bool counting = bench::callgrindWanted();
    std::vector<LevelFigures> all;
    for (int level = 1; level <= levels; ++level) {
        LevelFigures f = measureLevel(level);
        if (counting) f.instructions = bench::callgrindFrames({"--level-only=" + std::to_string(level)});
        const bench::PlayFigures& p = f.play;
        std::printf("level_frame level=%d frame_us=%.1f frame_p99_us=%.1f frame_max_us=%.1f max_over_median=%.1f "
                    "alloc_per_frame=%.3f game_instr_per_frame=%.0f autopilot_instr_per_frame=%.0f frames=%d "
                    "completed=%d slowest_frames=%s slowest_stages=%s\n",
                    f.level, p.medianUs, p.p99Us, p.maxUs, p.medianUs > 0 ? p.maxUs / p.medianUs : 0, p.allocPerFrame,
                    f.instructions.gamePerFrame(), f.instructions.autopilotPerFrame, p.frames, f.completed ? 1 : 0,
                    bench::slowestFrames(p, 5).c_str(), bench::stageBreakdown(f.staged, p.slowestFrame).c_str());
        std::fflush(stdout);
        all.push_back(f);
    }
    const LevelFigures* worst = nullptr;
    for (const LevelFigures& f : all)
        if (!worst || f.play.medianUs > worst->play.medianUs) worst = &f;
    heaviestLevel = worst ? worst->level : 1;
    bench::runBenchmarks(argc, argv);

    int completed = 0, worstInstrLevel = 0, worstRatioLevel = 0;
    double maxP99 = 0, maxAlloc = 0, maxInstr = -1, maxRatio = 0;
    for (const LevelFigures& f : all) {
        completed += f.completed;
        maxP99 = std::max(maxP99, f.play.p99Us);
        maxAlloc = std::max(maxAlloc, f.play.allocPerFrame);
        if (f.instructions.gamePerFrame() > maxInstr) {
            maxInstr = f.instructions.gamePerFrame();
            worstInstrLevel = f.level;
        }
        const double ratio = f.play.medianUs > 0 ? f.play.maxUs / f.play.medianUs : 0;
        if (ratio > maxRatio) {
            maxRatio = ratio;
            worstRatioLevel = f.level;
        }
    }
    char line[512];
    std::snprintf(line, sizeof line,
                  "levels_frame levels=%d completed=%d worst_level=%d worst_median_us=%.1f max_p99_us=%.1f "
                  "max_alloc_per_frame=%.3f max_game_instr_per_frame=%.0f max_instr_level=%d max_over_median=%.1f "
                  "max_over_median_level=%d",
                  levels, completed, heaviestLevel, worst ? worst->play.medianUs : 0, maxP99, maxAlloc, maxInstr,
                  worstInstrLevel, maxRatio, worstRatioLevel);
    bench::printSummary(line);
    return 0;
}
