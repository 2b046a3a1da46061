// Plays level after level in one process, headless, with the autopilot
// finishing each run and collecting its money, and watches the process's
// resident memory: a leak per level shows as steady growth. Prints RSS every
// --every levels and ends with one summary line:
//   soak levels=1000 rss_start_kb=... rss_end_kb=... rss_growth_kb=... heap_growth_kb=... errors=... failed_runs=...
// The start figures are taken after --warmup levels (first-use caches, pools).
// heap_growth_kb is the growth of heap in use, which freed memory the
// allocator keeps (and RSS counts) does not raise.
// errors counts error log lines; failed_runs counts runs that ended without
// completing (a crash into a hazard, or a run that stalled), each restarted.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes of heap in use: unlike RSS, not raised by freed memory the allocator keeps.
long heapKb() {
    return static_cast<long>(mallinfo2().uordblks / 1024);
}
} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Autoplays many levels in one process and reports resident memory"};
    int levels = 1000, every = 100, warmup = 20, maxRunFrames = 20000;
    std::string levelsDir;
    cli.add_option("--levels", levels, "Levels to complete")->check(CLI::PositiveNumber);
    cli.add_option("--every", every, "Print RSS every N levels")->check(CLI::PositiveNumber);
    cli.add_option("--warmup", warmup, "Levels played before the starting RSS is taken")->check(CLI::NonNegativeNumber);
    cli.add_option("--max-run-frames", maxRunFrames, "Frames after which a run counts as stalled")
        ->check(CLI::PositiveNumber);
    cli.add_option("--levels-dir", levelsDir, "Folder of the level files (default: the game's own)");
    CLI11_PARSE(cli, argc, argv);

    HarnessOptions options;
    options.levelsDir = levelsDir;
    GameHarness game(options);
    if (!game.startGame()) {
        std::fprintf(stderr, "soak: the first scene does not open\n");
        return 1;
    }
    Autopilot::install(AutopilotMode::FinishCollect);

    int completed = 0, failedRuns = 0, errors = 0, runFrames = 0;
    long rssStart = warmup == 0 ? residentKb() : 0;
    long heapStart = warmup == 0 ? heapKb() : 0;
    Ref<LevelManager> counted; // the level whose completion was counted last
    Ref<LevelManager> running; // the level whose frames runFrames counts
    while (completed < levels) {
        game.step(1);
        errors += game.log().errorCount();
        for (const LogLine& line : game.log().lines())
            if (line.level == LogLevel::Error) std::fprintf(stderr, "soak: %s\n", line.text.c_str());
        game.log().clear();

        const Ref<LevelManager> level = LevelManager::instance;
        if (!(level == running)) {
            running = level;
            runFrames = 0;
        }
        if (level && level->levelCompleteFlag && !(level == counted)) {
            counted = level;
            ++completed;
            if (completed == warmup) rssStart = residentKb();
            if (completed == warmup) heapStart = heapKb();
            if (completed % every == 0)
                std::printf("soak level=%d rss_kb=%ld heap_kb=%ld\n", completed, residentKb(), heapKb());
            std::fflush(stdout);
        }
        // A lost or stalled run is played again from the same level.
        const bool lost = GameManager::instance && GameManager::instance->gameOverFlag;
        if (++runFrames > maxRunFrames || (lost && runFrames > 0 && runFrames % 600 == 0)) {
            ++failedRuns;
            runFrames = 0;
            SceneManager::loadScene(SceneManager::activeSceneName());
        }
    }
    const long rssEnd = residentKb();
    const long heapEnd = heapKb();
    std::printf("soak levels=%d rss_start_kb=%ld rss_end_kb=%ld rss_growth_kb=%ld heap_growth_kb=%ld errors=%d "
                "failed_runs=%d\n",
                completed, rssStart, rssEnd, rssEnd - rssStart, heapEnd - heapStart, errors, failedRuns);
    return errors == 0 ? 0 : 1;
}
