/*
 * Measures what the game's frames cost in time, allocations and instructions. The replaced global
 * new and delete feed two running counts, and playFrames takes differences of the main thread's
 * count around a run it times frame by frame. startAutopilotRun prepares such a run and must come
 * first, and playerRunOn can serve as the condition that keeps it going. callgrindFrames instead
 * starts this same executable again under valgrind and reads the results back from temporary
 * files.
 */
#include "BenchSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <utility>

#include "content/audio/Sounds.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "player/MovementController.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"

extern char** environ;

namespace {
// Relaxed order is enough, as only the number itself matters and no other data is published
// through it.
std::atomic<std::uint64_t> allocations{0};
// A plain integer works because count() raises it only on the thread whose flag is set; read it
// from that thread.
std::uint64_t mainAllocations = 0;
// Set before main by the static initialiser below, on the main thread only.
thread_local bool onMainThread = false;
const bool mainMarked = [] { return onMainThread = true; }();

// Must not allocate itself: operator new calls it, so an allocation here would recurse without
// end.
void count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (onMainThread) ++mainAllocations;
}
} // namespace

// These pair malloc with free throughout; GCC, seeing them inlined into the
// containers below, takes the pair for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// malloc(0) may return null, so a request for zero bytes asks for one; null then means only that
// memory ran out.
void* operator new(std::size_t n) {
    count();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    count();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Counted before malloc is tried, so a failed request counts too; failure comes back as null
// instead of an exception.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    count();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    count();
    return std::malloc(n ? n : 1);
}
// Frees are not counted: the counts are requests made so far, not blocks still held.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace bench {
using Clock = std::chrono::steady_clock;

std::uint64_t allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}
std::uint64_t mainThreadAllocationCount() {
    return mainAllocations;
}
void printSummary(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Takes a copy because it sorts. With 10 values, percent 50 picks index 10 * 50 / 100 = 5, the
// sixth smallest; percent 100 would give index 10, which the clamp brings back to 9.
double percentile(std::vector<double> values, int percent) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * static_cast<std::size_t>(percent) / 100)];
}

void startAutopilotRun(spin::GameHarness& game, int level) {
    spin::Audio::open(false); // as the game starts headless: silent output, opened before the first sound
    // The sounds the game prepares at start-up, ready before the level starts
    // so that every run plays the music and effects from its first frame.
    spin::Sounds::prepare();
    spin::Sounds::sounds();
    spin::Sounds::musics();
    spin::keys::home.set(0);
    game.loadLevel(level);
    spin::Autopilot::install(spin::AutopilotMode::Finish);
    game.step(2);
}

// The null test comes first, so without a controller the answer is false. Completing the level or
// dying also ends the run, which stops playFrames before its frame limit.
bool playerRunOn() {
    const spin::MovementController* mc = spin::MovementController::instance.get();
    return mc && !mc->isLevelComplete && !mc->isDead && spin::GlobalValues::gameStarted;
}

namespace {
// Recomputes the figures from frameUs alone. The sum restarts at zero because fastestFrames passes
// in a copy that already holds the first run's seconds. Among equally slow frames the earliest is
// named.
void summarise(PlayFigures& out) {
    out.seconds = 0;
    for (double us : out.frameUs) out.seconds += us * 1e-6;
    if (out.frameUs.empty()) return;
    const auto slowest = std::max_element(out.frameUs.begin(), out.frameUs.end());
    out.maxUs = *slowest;
    out.slowestFrame = static_cast<int>(slowest - out.frameUs.begin());
    out.p99Us = percentile(out.frameUs, 99);
    out.medianUs = percentile(out.frameUs, 50);
}
} // namespace

PlayFigures playFrames(const std::function<bool()>& runOn, int maxFrames, int warmFrames, bool timeStages) {
    PlayFigures out;
    // Room for every frame is reserved up front; otherwise a growing vector would allocate inside
    // the loop and be counted as the game's own allocations.
    out.frameUs.reserve(static_cast<std::size_t>(maxFrames));
    if (timeStages) out.stageUs.reserve(static_cast<std::size_t>(maxFrames));
    // A change in the number of stages stops the build here; the array type in the header and the
    // 12 in the loop below have to change together.
    static_assert(std::tuple_size_v<decltype(out.stageUs)::value_type> ==
                  static_cast<std::size_t>(spin::FrameStage::Count));
    spin::Engine::timeStages = timeStages;
    std::uint64_t allocStart = mainThreadAllocationCount();
    while (runOn() && out.frames < maxFrames) {
        // The allocation count starts afresh after the warm-up. With 100 frames played and
        // warmFrames 10, it covers frames 10 to 99 and is divided by 90; a run no longer than the
        // warm-up reports 0.
        if (out.frames == warmFrames) allocStart = mainThreadAllocationCount();
        const double driverBefore = spin::Autopilot::secondsSpent;
        const auto a = Clock::now();
        spin::Engine::frame(frameTime);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - a).count();
        // secondsSpent is a running total, so the difference is this frame's share. A frame of 900
        // us in which the driver took 150 us is stored as 750.
        const double driverUs = (spin::Autopilot::secondsSpent - driverBefore) * 1e6;
        out.frameUs.push_back(us - driverUs);
        if (timeStages) {
            std::array<double, 12> st{};
            for (std::size_t i = 0; i < st.size(); ++i) st[i] = spin::Engine::stageSeconds()[i] * 1e6;
            // The driver's time leaves this stage as well, so that the stages stay in line with
            // the reduced frame time.
            st[static_cast<std::size_t>(spin::FrameStage::Updates)] -= driverUs;
            out.stageUs.push_back(st);
        }
        ++out.frames;
    }
    spin::Engine::timeStages = false;
    const std::uint64_t allocEnd = mainThreadAllocationCount();
    const int steady = out.frames - warmFrames;
    out.allocPerFrame = steady > 0 ? static_cast<double>(allocEnd - allocStart) / steady : 0;
    summarise(out);
    return out;
}

// Keeps the lowest time seen for each frame number, which filters out disturbances that hit one
// run only, provided frame i is the same moment in every run. Runs of {100, 300, 120} and {110,
// 200} give {100, 200}. The allocation and stage figures stay those of the first run.
PlayFigures fastestFrames(const std::vector<PlayFigures>& runs) {
    PlayFigures out;
    if (runs.empty()) return out;
    out = runs.front();
    for (const PlayFigures& run : runs) {
        out.frames = std::min(out.frames, run.frames);
        // frames is the shortest length so far, so this only ever cuts the tail, and the loop
        // below stays inside both vectors.
        out.frameUs.resize(static_cast<std::size_t>(out.frames));
        for (int i = 0; i < out.frames; ++i)
            out.frameUs[static_cast<std::size_t>(i)] =
                std::min(out.frameUs[static_cast<std::size_t>(i)], run.frameUs[static_cast<std::size_t>(i)]);
    }
    summarise(out);
    return out;
}

// Gives "-" when the run was not timed by stage, the frame is out of range, or no stage reached
// 0.1 us.
std::string stageBreakdown(const PlayFigures& timed, int frame) {
    if (frame < 0 || static_cast<std::size_t>(frame) >= timed.stageUs.size()) return "-";
    std::string out;
    char part[64];
    const auto& st = timed.stageUs[static_cast<std::size_t>(frame)];
    for (std::size_t i = 0; i < st.size(); ++i) {
        if (st[i] < 0.1) continue;
        std::snprintf(part, sizeof part, "%s%s=%.1f", out.empty() ? "" : ",",
                      spin::Engine::stageName(static_cast<spin::FrameStage>(i)), st[i]);
        out += part;
    }
    return out.empty() ? "-" : out;
}

// Sorts frame numbers rather than times, so each keeps its place in the run. Times of 300, 900 and
// 500 with count 2 give "1:900,2:500".
std::string slowestFrames(const PlayFigures& play, int count) {
    std::vector<int> order(static_cast<std::size_t>(play.frames));
    for (int i = 0; i < play.frames; ++i) order[static_cast<std::size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return play.frameUs[static_cast<std::size_t>(a)] > play.frameUs[static_cast<std::size_t>(b)];
    });
    std::string out;
    for (std::size_t i = 0; i < order.size() && i < static_cast<std::size_t>(count); ++i)
        out += (i ? "," : "") + std::to_string(order[i]) + ":" +
               std::to_string(std::lround(play.frameUs[static_cast<std::size_t>(order[i])]));
    return out;
}

namespace {
// Runs `args` with standard output to `outPath` (when given) and standard error
// dropped; true when it exited 0.
bool runChild(std::vector<std::string> args, const std::string& outPath) {
    // The pointers lead into the strings of args, which must stay unchanged until the spawn; the
    // list has to end with a null.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.empty() ? "/dev/null" : outPath.c_str(),
                                     O_WRONLY | O_TRUNC | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Waits only if the spawn worked, and a child ended by a signal counts as failed.
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// mkstemp fills in the X's in place and creates the file, so the name is already taken when the
// child opens it. The caller removes the file; an empty name means failure.
std::string tempFile(const char* stem) {
    std::string path = std::string("/tmp/") + stem + "_XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) return {};
    close(fd);
    return path;
}

// "1,234,567" -> 1234567.
double readCount(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != ',')
            break;
    }
    // Reading stops at the first character that is neither digit nor comma, so "1,234 (5%)" gives
    // 1234; -1 means no number.
    return digits.empty() ? -1 : std::atof(digits.c_str());
}
} // namespace

bool haveValgrind() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (access((std::string(dir) + "/valgrind").c_str(), X_OK) == 0) return true;
    return false;
}

bool callgrindWanted() {
    // The variable switches callgrind off by being set at all, whatever its value.
    return haveValgrind() && !std::getenv("SPIN_BENCH_NO_CALLGRIND");
}

// The child must print a word "frames=N" on standard output, by which the totals are divided:
// 1,200,000 instructions over 60 frames are 20,000 each. The autopilot's part is reported beside
// perFrame, not taken out of it. On failure the per-frame figures keep their defaults.
FrameInstructions callgrindFrames(const std::vector<std::string>& childArgs) {
    FrameInstructions out;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return out;
    // readlink writes no terminator; the buffer was offered one byte short to leave room for it.
    self[n] = 0;
    const std::string cgFile = tempFile("bench_cg"), framesFile = tempFile("bench_cg_frames"),
                      annotated = tempFile("bench_cg_annotated");
    if (cgFile.empty() || framesFile.empty() || annotated.empty()) return out;
    // Collection is on only inside Engine::frame, which leaves start-up and loading out. The name
    // must match the full signature, so a changed parameter list has to be changed here too.
    std::vector<std::string> args = {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + cgFile,
                                     "--toggle-collect=spin::Engine::frame(float)", self};
    args.insert(args.end(), childArgs.begin(), childArgs.end());
    const bool ran = runChild(args, framesFile);
    std::ifstream fr(framesFile);
    std::string word;
    while (fr >> word)
        if (word.rfind("frames=", 0) == 0) out.frames = std::atoi(word.c_str() + 7);
    double total = -1, autopilot = 0;
    std::ifstream cg(cgFile);
    std::string line;
    while (std::getline(cg, line))
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
            total = std::atof(line.c_str() + line.find(':') + 1);
    // The driver's update with everything it calls.
    if (ran && total > 0 && runChild({"callgrind_annotate", "--inclusive=yes", "--threshold=100", cgFile}, annotated)) {
        std::ifstream an(annotated);
        while (std::getline(an, line))
            if (line.find("spin::Autopilot::update()") != std::string::npos) {
                const std::size_t first = line.find_first_of("0123456789");
                if (first != std::string::npos) autopilot = readCount(line.substr(first));
                break;
            }
    }
    // Removed before the results are judged, so a failed child leaves no files behind either.
    unlink(cgFile.c_str());
    unlink(framesFile.c_str());
    unlink(annotated.c_str());
    if (!ran || out.frames <= 0 || total < 0) return out;
    out.perFrame = total / out.frames;
    out.autopilotPerFrame = std::max(0.0, autopilot) / out.frames;
    return out;
}

// Initialize takes the library's own flags out of argv and lowers argc, which is why argc is a
// reference.
void runBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// Each iteration times exactly one frame, with restarts kept off the clock. runOn is not asked
// again after restart, so restart must leave a run ready to play. Unlike in playFrames, the
// driver's time stays in.
void timeFrames(benchmark::State& state, const std::function<bool()>& runOn, const std::function<void()>& restart) {
    for (auto _ : state) {
        if (!runOn()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        spin::Engine::frame(frameTime);
    }
}
} // namespace bench
