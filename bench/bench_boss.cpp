// Cost of a boss level's frame played headless: each boss level is copied
// into a levels folder after five plain levels (so that it is the sixth
// scene, a boss level) and played by the autopilot, which dashes the boss
// three times. Reported per level: the median and 99th-percentile frame,
// the heap allocations per frame in steady play, the hits and the outcome.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "boss/BossFight.h"
#include "content/scenes/GameScenes.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "testing/GameHarness.h"

using namespace spin;
namespace fs = std::filesystem;

namespace {
// A temporary levels folder whose sixth level is `bossFile`.
fs::path bossFolder(const std::string& bossFile) {
    const fs::path dir = fs::temp_directory_path() / ("spin-bench-boss-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path levels = defaultLevelsDir();
    for (int i = 1; i <= 5; ++i)
        fs::copy_file(levels / "level01.json", dir / ("level0" + std::to_string(i) + ".json"),
                      fs::copy_options::overwrite_existing);
    fs::copy_file(levels / bossFile, dir / "level06.json", fs::copy_options::overwrite_existing);
    return dir;
}

HarnessOptions inFolder(const fs::path& dir) {
    HarnessOptions o;
    o.levelsDir = dir.string();
    return o;
}

void startRun(GameHarness& game) {
    bench::startAutopilotRun(game, 6);
}

// The boss fight ends the run through the game manager, not the top.
bool runOn() {
    const GameManager* gm = GameManager::instance.get();
    return gm && !gm->levelCompleteFlag && !gm->gameOverFlag && GlobalValues::gameStarted;
}

void BM_BossFrame(benchmark::State& state) {
    const fs::path dir = bossFolder("level06.json");
    {
        GameHarness game(inFolder(dir));
        startRun(game);
        bench::timeFrames(state, runOn, [&] { startRun(game); });
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_BossFrame)->Unit(benchmark::kMicrosecond);

struct WholeLevel {
    bench::PlayFigures play;
    int hits = 0;
    bool completed = false;
};

WholeLevel playWholeLevel(const std::string& bossFile) {
    WholeLevel out;
    const fs::path dir = bossFolder(bossFile);
    {
        GameHarness game(inFolder(dir));
        startRun(game);
        out.play = bench::playFrames(runOn);
        out.completed = GameManager::instance && GameManager::instance->levelCompleteFlag;
        out.hits = BossFight::instance ? BossFight::instance->bossDieHits - BossFight::instance->count_Die : 0;
    }
    fs::remove_all(dir);
    return out;
}
} // namespace

int main(int argc, char** argv) {
    bench::runBenchmarks(argc, argv);

    const WholeLevel six = playWholeLevel("level06.json");
    const WholeLevel twelve = playWholeLevel("level12.json");
    char line[512];
    std::snprintf(
        line, sizeof line,
        "boss_frame frame_us=%.1f p99_us=%.1f alloc_per_frame=%.2f hits=%d completed=%d frames=%d "
        "l12_frame_us=%.1f l12_p99_us=%.1f l12_alloc_per_frame=%.2f l12_hits=%d l12_completed=%d l12_frames=%d",
        six.play.medianUs, six.play.p99Us, six.play.allocPerFrame, six.hits, six.completed ? 1 : 0, six.play.frames,
        twelve.play.medianUs, twelve.play.p99Us, twelve.play.allocPerFrame, twelve.hits, twelve.completed ? 1 : 0,
        twelve.play.frames);
    bench::printSummary(line);
    return 0;
}
