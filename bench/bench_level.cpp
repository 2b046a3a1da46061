// Cost of a level frame played headless: the real Level1 scene driven by the
// autopilot through the real input path, with every update, fixed step,
// physics step, routine and tween of the run. Reported: the median, p99 and
// slowest frame (the level played three times, each frame at its fastest, the
// autopilot's own time left out), how many times faster than real time the
// whole level runs, the heap allocations per frame in steady play (made by the
// frames themselves, on the main thread), the scene loads, and,
// when valgrind is installed, the instructions per frame counted by
// callgrind inside Engine::frame for Level1 and for a level that lays eight
// more copies of Level1's pieces beside the track (bench/levels_wide). The
// autopilot is the test driver, not the game: its scan of the scene is
// counted apart (autopilot_instr_per_frame; game_instr_per_frame is the rest)
// and left out of the ratio.
// SPIN_BENCH_NO_CALLGRIND=1 skips the callgrind runs (a quick look at the times).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define SPIN_ZERO_CALLGRIND() CALLGRIND_ZERO_STATS
#else
#define SPIN_ZERO_CALLGRIND() ((void)0)
#endif

#include "BenchSupport.h"
#include "content/audio/Sounds.h"
#include "content/interface/UiArt.h"
#include "platform/core/Engine.h"
#include "player/MovementController.h"
#include "testing/GameHarness.h"

extern char** environ;

using namespace spin;

namespace {
using bench::frameTime;
using Clock = std::chrono::steady_clock;

// Taken before main, as near to the process start as this program can see.
const Clock::time_point processStart = Clock::now();

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

std::string wideLevelsDir() {
    return std::string(SPIN_BENCH_DIR) + "/levels_wide";
}

// Opens Level1 straight into gameplay with the autopilot finishing it.
void startRun(GameHarness& game) {
    bench::startAutopilotRun(game, 1);
}

void BM_LevelFrame(benchmark::State& state) {
    GameHarness game;
    startRun(game);
    bench::timeFrames(state, bench::playerRunOn, [&] { startRun(game); });
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

struct WholeLevel {
    bench::PlayFigures play;
    bool completed = false;
};

WholeLevel playWholeLevel(const std::string& levelsDir = {}, bool timeStages = false) {
    WholeLevel out;
    HarnessOptions options;
    options.levelsDir = levelsDir;
    options.captureLog = false;
    GameHarness game(options);
    startRun(game);
    SPIN_ZERO_CALLGRIND(); // under callgrind, only the frames of play below are counted
    out.play = bench::playFrames(bench::playerRunOn, 20000, 120, timeStages);
    out.completed = MovementController::instance && MovementController::instance->isLevelComplete;
    return out;
}

struct Loads {
    double firstMs = 0; // from this program's start to the end of Level1's first frame
    double laterMedianMs = 0, laterMaxMs = 0;
};

// The first load as the headless game makes it (sounds started on the work
// pool, no music and no pictures painted, then the scene built and one frame
// run), then reloads of the same scene.
Loads measureLoads() {
    Loads out;
    Sounds::withMusic = false;
    uiart::bakeWhenRead = true;
    Sounds::prepare();
    GameHarness game;
    game.loadLevel(1);
    Engine::frame(frameTime);
    out.firstMs = msBetween(processStart, Clock::now());
    std::vector<double> later;
    for (int i = 0; i < 10; ++i) {
        const auto a = Clock::now();
        game.loadLevel(1);
        Engine::frame(frameTime);
        later.push_back(msBetween(a, Clock::now()));
    }
    out.laterMedianMs = bench::percentile(later, 50);
    Sounds::withMusic = true; // the level plays below are timed with the music, as in a window
    uiart::bakeWhenRead = false;
    out.laterMaxMs = *std::max_element(later.begin(), later.end());
    return out;
}

bool haveValgrind() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (access((std::string(dir) + "/valgrind").c_str(), X_OK) == 0) return true;
    return false;
}

// Runs this program under callgrind for one whole level; the instructions
// counted inside Engine::frame (with `without` left out when given), or -1.
double callgrindInstructions(const std::string& levelsDir, const char* without, int& frames) {
    char outFile[] = "/tmp/bench_level_cg_XXXXXX";
    const int fd = mkstemp(outFile);
    if (fd < 0) return -1;
    close(fd);
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;
    self[n] = 0;
    std::vector<std::string> args = {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + std::string(outFile),
                                     "--toggle-collect=spin::Engine::frame(float)"};
    if (without) args.push_back(std::string("--toggle-collect=") + without); // entering it stops the count
    args.push_back(self);
    args.push_back("--whole-level-only=" + (levelsDir.empty() ? std::string("-") : levelsDir));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    char framesFile[] = "/tmp/bench_level_frames_XXXXXX";
    const int ffd = mkstemp(framesFile);
    if (ffd < 0) return -1;
    close(ffd);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, framesFile, O_WRONLY | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "valgrind", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        unlink(outFile);
        unlink(framesFile);
        return -1;
    }
    frames = 0;
    std::ifstream fr(framesFile);
    std::string word;
    while (fr >> word)
        if (word.rfind("frames=", 0) == 0) frames = std::atoi(word.c_str() + 7);
    double total = -1;
    std::ifstream cg(outFile);
    std::string line;
    while (std::getline(cg, line))
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
            total = std::atof(line.c_str() + line.find(':') + 1);
    unlink(outFile);
    unlink(framesFile);
    return frames > 0 ? total : -1;
}

struct Instructions {
    double perFrame = -1;          // everything inside Engine::frame
    double autopilotPerFrame = -1; // of which the autopilot's update
};

Instructions instructionsFor(const std::string& levelsDir) {
    Instructions out;
    int frames = 0, gameFrames = 0;
    const double all = callgrindInstructions(levelsDir, nullptr, frames);
    const double game = callgrindInstructions(levelsDir, "spin::Autopilot::update()", gameFrames);
    if (all < 0 || game < 0) return out;
    out.perFrame = all / frames;
    out.autopilotPerFrame = (all - game) / frames;
    return out;
}
} // namespace

int main(int argc, char** argv) {
    // The child run under callgrind: one whole level, then its frame count.
    if (argc == 2 && std::strncmp(argv[1], "--whole-level-only=", 19) == 0) {
        const std::string dir = argv[1] + 19;
        const WholeLevel run = playWholeLevel(dir == "-" ? std::string() : dir);
        std::printf("frames=%d\n", run.play.frames);
        return run.completed ? 0 : 1;
    }
    const Loads loads = measureLoads();
    bench::runBenchmarks(argc, argv);

    // The level three times over, each frame taken at its fastest.
    std::vector<bench::PlayFigures> runs;
    bool completed = true;
    for (int i = 0; i < 3; ++i) {
        WholeLevel run = playWholeLevel();
        completed = completed && run.completed;
        runs.push_back(std::move(run.play));
    }
    const bench::PlayFigures play = bench::fastestFrames(runs);
    // The five slowest frames, as frame:µs, to say where to look next, and
    // where their time goes (from a fourth play that times each stage).
    const std::string slowest = bench::slowestFrames(play, 5);
    const bench::PlayFigures staged = playWholeLevel({}, true).play;
    std::vector<int> order(static_cast<std::size_t>(play.frames));
    for (int i = 0; i < play.frames; ++i) order[static_cast<std::size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return play.frameUs[static_cast<std::size_t>(a)] > play.frameUs[static_cast<std::size_t>(b)];
    });
    for (std::size_t i = 0; i < order.size() && i < 5; ++i)
        std::printf("slow_frame frame=%d us=%.1f stages=%s\n", order[i],
                    play.frameUs[static_cast<std::size_t>(order[i])], bench::stageBreakdown(staged, order[i]).c_str());
    const std::string medianStages = bench::stageBreakdown(staged, play.frames / 2);
    std::printf("middle_frame frame=%d stages=%s\n", play.frames / 2, medianStages.c_str());
    const double gameSeconds = play.frames * static_cast<double>(frameTime);
    const double realtimeX = play.seconds > 0 ? gameSeconds / play.seconds : 0;

    Instructions level1, wide;
    if (haveValgrind() && !std::getenv("SPIN_BENCH_NO_CALLGRIND")) {
        level1 = instructionsFor({});
        wide = instructionsFor(wideLevelsDir());
    }
    const double level1Game = level1.perFrame - level1.autopilotPerFrame;
    const double wideGame = wide.perFrame - wide.autopilotPerFrame;
    const double ratio = level1.perFrame > 0 && wide.perFrame > 0 ? wideGame / level1Game : -1;

    char line[768];
    std::snprintf(
        line, sizeof line,
        "level_frame frame_us=%.1f frame_p99_us=%.1f frame_max_us=%.1f slowest_frame=%d max_over_median=%.1f "
        "realtime_x=%.0f "
        "alloc_per_frame=%.2f frames=%d completed=%d first_load_ms=%.1f load_median_ms=%.2f load_max_ms=%.2f "
        "instr_per_frame=%.0f autopilot_instr_per_frame=%.0f game_instr_per_frame=%.0f wide_instr_per_frame=%.0f "
        "wide_autopilot_instr_per_frame=%.0f wide_over_level1=%.3f slowest_frames=%s",
        play.medianUs, play.p99Us, play.maxUs, play.slowestFrame, play.medianUs > 0 ? play.maxUs / play.medianUs : 0,
        realtimeX, play.allocPerFrame, play.frames, completed ? 1 : 0, loads.firstMs, loads.laterMedianMs,
        loads.laterMaxMs, level1.perFrame, level1.autopilotPerFrame, level1.perFrame > 0 ? level1Game : -1,
        wide.perFrame, wide.autopilotPerFrame, ratio, slowest.c_str());
    bench::printSummary(line);
    return 0;
}
