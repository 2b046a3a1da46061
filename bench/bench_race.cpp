// Cost of a race frame played headless: a copy of the first level with eight
// opponent tops (bench/levels/), the rank board on the HUD, the energy bar
// and plates over the player's top, driven by the autopilot, which dashes the
// opponents it meets. Reported: the median and 99th-percentile frame, and the
// heap allocations per frame in steady play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "content/scenes/GameScenes.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "opponents/CheckPositionManager.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "player/MovementController.h"
#include "roster/GameStatistics.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {
constexpr float frameTime = 1.0f / 60.0f;

HarnessOptions raceLevels() {
    HarnessOptions o;
    o.levelsDir = defaultLevelsDir() + "/../bench/levels";
    return o;
}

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

void BM_RaceFrame(benchmark::State& state) {
    GameHarness game(raceLevels());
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
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

struct WholeRace {
    int frames = 0;
    double medianUs = 0;
    double p99Us = 0;
    double allocPerFrame = 0;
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
    std::vector<double> times;
    times.reserve(20000);
    std::uint64_t allocStart = 0;
    int allocFrames = 0;
    while (runOn() && out.frames < 20000) {
        if (out.frames == 120) allocStart = bench::allocationCount();
        const auto a = std::chrono::steady_clock::now();
        Engine::frame(frameTime);
        const auto b = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(b - a).count());
        ++out.frames;
        if (out.frames > 120) ++allocFrames;
    }
    const std::uint64_t allocEnd = bench::allocationCount();
    out.completed = MovementController::instance && MovementController::instance->isLevelComplete;
    out.dashes = GameStatistics::Hit_Opponents_X_Times.value() - hitsBefore;
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        out.medianUs = times[times.size() / 2];
        out.p99Us = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    }
    out.allocPerFrame = allocFrames > 0 ? static_cast<double>(allocEnd - allocStart) / allocFrames : 0;
    return out;
}
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const WholeRace run = playWholeRace();
    char line[256];
    std::snprintf(line, sizeof line,
                  "race_frame frame_us=%.1f p99_us=%.1f alloc_per_frame=%.2f opponents=%d dashes=%d frames=%d completed=%d",
                  run.medianUs, run.p99Us, run.allocPerFrame, run.opponents, run.dashes, run.frames, run.completed ? 1 : 0);
    bench::printSummary(line);
    return 0;
}
