// Roster costs: painting one portrait from a top's model, building the kept
// notification holder with the whole roster (the first time with its
// portraits painted, later with them shared), and a frame of the selection
// scene with its turning models, with heap allocations per frame there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "content/interface/NotificationCanvas.h"
#include "content/prefabs/PortraitPainter.h"
#include "content/prefabs/RosterTops.h"
#include "content/scenes/PlayerSelectionScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Screen.h"

using namespace spin;

namespace {
using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The model is made once, outside the loop, so only the painting is timed.
void BM_PaintPortrait(benchmark::State& state) {
    Engine::reset();
    GameObject* model = instantiate(rosterModelPrefab(3));
    for (auto _ : state) benchmark::DoNotOptimize(content::paintPortrait(*model));
    Engine::reset();
}
BENCHMARK(BM_PaintPortrait)->Unit(benchmark::kMicrosecond);

// The reset is inside the timed loop, so this figure includes tearing down the previous holder.
// The holder_ms that main reports leaves the reset out and covers the build alone, so the two are
// not directly comparable.
void BM_NotificationHolder(benchmark::State& state) {
    for (auto _ : state) {
        Engine::reset();
        benchmark::DoNotOptimize(buildNotificationCanvas());
    }
    Engine::reset();
}
BENCHMARK(BM_NotificationHolder)->Unit(benchmark::kMillisecond);

// Half a second of game time (30 frames) passes untimed, so that the work of the scene's first
// frames does not count as steady cost.
void startSelection() {
    Engine::reset();
    SceneManager::setBuildList({{"PlayerSelection", buildPlayerSelection}});
    SceneManager::loadSceneNow("PlayerSelection");
    for (int i = 0; i < 30; ++i) Engine::frame(1.0f / 60.0f);
}

void BM_SelectionFrame(benchmark::State& state) {
    startSelection();
    for (auto _ : state) Engine::frame(1.0f / 60.0f);
    Engine::reset();
}
BENCHMARK(BM_SelectionFrame)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    Prefs::close();
    // No window is opened here, so the screen size has to be given by hand before any interface is
    // built.
    Screen::setSize(1080, 1920);
    // Before anything else has painted the portraits.
    Engine::reset();
    const auto first = Clock::now();
    buildNotificationCanvas();
    const double firstMs = millisSince(first);
    Engine::reset();

    // Must stay after the first build was timed: BM_NotificationHolder builds the same holder, and
    // with its portraits already painted first_holder_ms would lose the cost it is meant to show.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::vector<double> builds;
    // Nine builds, an odd number, so that after sorting index 4 is the true median. The reset
    // comes before the clock is read.
    for (int i = 0; i < 9; ++i) {
        Engine::reset();
        const auto t = Clock::now();
        buildNotificationCanvas();
        builds.push_back(millisSince(t));
    }
    std::sort(builds.begin(), builds.end());

    startSelection();
    std::vector<double> frames;
    for (int i = 0; i < 600; ++i) {
        const auto t = Clock::now();
        Engine::frame(1.0f / 60.0f);
        // Milliseconds to microseconds: 0.25 ms is stored as 250.
        frames.push_back(millisSince(t) * 1000);
    }
    std::sort(frames.begin(), frames.end());
    // Allocations are counted over a second set of 600 frames, because the timing loop's own
    // vector grows as it fills and would add to the count.
    const auto before = bench::allocationCount();
    const int counted = 600;
    for (int i = 0; i < counted; ++i) Engine::frame(1.0f / 60.0f);
    const double allocs = static_cast<double>(bench::allocationCount() - before) / counted;
    Engine::reset();

    char line[256];
    std::snprintf(line, sizeof line,
                  "roster tops=%zu first_holder_ms=%.2f holder_ms=%.2f selection_frame_us=%.2f "
                  "selection_alloc_per_frame=%.3f",
                  rosterTops().size(), firstMs, builds[builds.size() / 2], frames[frames.size() / 2], allocs);
    bench::printSummary(line);
    return 0;
}
