// Cost of a race frame played headless: a copy of the first level with eight
// opponent tops (bench/levels/), the rank board on the HUD, the energy bar
// and plates over the player's top, driven by the autopilot, which dashes the
// opponents it meets. Reported: the median and 99th-percentile frame, and the
// heap allocations per frame in steady play.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "BenchSupport.h"
#include "content/scenes/GameScenes.h"
#include "opponents/CheckPositionManager.h"
#include "player/MovementController.h"
#include "roster/GameStatistics.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {
HarnessOptions raceLevels() {
    HarnessOptions o;
    o.levelsDir = defaultLevelsDir() + "/../bench/levels";
    return o;
}

void startRun(GameHarness& game) {
    bench::startAutopilotRun(game, 1);
}

void BM_RaceFrame(benchmark::State& state) {
    GameHarness game(raceLevels());
    startRun(game);
    bench::timeFrames(state, bench::playerRunOn, [&] { startRun(game); });
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

struct WholeRace {
    bench::PlayFigures play;
    int opponents = 0;
    int dashes = 0;
    bool completed = false;
};

WholeRace playWholeRace() {
    WholeRace out;
    GameHarness game(raceLevels());
    startRun(game);
    out.opponents = CheckPositionManager::oppLength;
    const int hitsBefore = GameStatistics::Hit_Opponents_X_Times.value();
    out.play = bench::playFrames(bench::playerRunOn);
    out.completed = MovementController::instance && MovementController::instance->isLevelComplete;
    out.dashes = GameStatistics::Hit_Opponents_X_Times.value() - hitsBefore;
    return out;
}
} // namespace

int main(int argc, char** argv) {
    bench::runBenchmarks(argc, argv);

    const WholeRace run = playWholeRace();
    char line[256];
    std::snprintf(
        line, sizeof line,
        "race_frame frame_us=%.1f p99_us=%.1f alloc_per_frame=%.2f opponents=%d dashes=%d frames=%d completed=%d",
        run.play.medianUs, run.play.p99Us, run.play.allocPerFrame, run.opponents, run.dashes, run.play.frames,
        run.completed ? 1 : 0);
    bench::printSummary(line);
    return 0;
}
