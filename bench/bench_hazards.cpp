// Cost of a frame on the hazard gallery (tests/gallery/level01.json): every
// hazard and track event of the game in the top's path, the autopilot
// driving past them all, headless. Reported: the median and 99th-percentile
// frame (every update, fixed step, physics step, routine and tween) and the
// heap allocations per frame in steady play.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "BenchSupport.h"
#include "content/scenes/GameScenes.h"
#include "platform/core/GameObject.h"
#include "player/EnergyLevel.h"
#include "player/MovementController.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {
HarnessOptions galleryOptions() {
    HarnessOptions o;
    o.levelsDir = defaultLevelsDir() + "/../tests/gallery"; // beside the game's own levels
    return o;
}

void startRun(GameHarness& game) {
    bench::startAutopilotRun(game, 1);
    // The gallery holds no rings: its runs measure the hazards, not the energy bar.
    if (auto* energy = GameObject::findObjectOfType<EnergyLevel>()) energy->energyTimer = 1e9f;
}

void BM_GalleryFrame(benchmark::State& state) {
    GameHarness game(galleryOptions());
    startRun(game);
    bench::timeFrames(state, bench::playerRunOn, [&] { startRun(game); });
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMicrosecond);

struct Run {
    bench::PlayFigures play;
    bool completed = false;
};

Run playGallery() {
    Run out;
    GameHarness game(galleryOptions());
    startRun(game);
    out.play = bench::playFrames(bench::playerRunOn);
    out.completed = MovementController::instance && MovementController::instance->isLevelComplete;
    return out;
}
} // namespace

int main(int argc, char** argv) {
    bench::runBenchmarks(argc, argv);

    const Run run = playGallery();
    char line[256];
    std::snprintf(line, sizeof line,
                  "gallery_frame frame_us=%.1f p99_us=%.1f alloc_per_frame=%.2f frames=%d completed=%d",
                  run.play.medianUs, run.play.p99Us, run.play.allocPerFrame, run.play.frames, run.completed ? 1 : 0);
    bench::printSummary(line);
    return 0;
}
