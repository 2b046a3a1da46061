#pragma once
// Shared by the benchmark programs: a counting global allocator, the loop
// that plays a run frame by frame and gathers its figures, and the summary
// line every program ends with.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace spin {
class GameHarness;
}

namespace bench {

constexpr float frameTime = 1.0f / 60.0f;

// Heap allocations made by this process so far (operator new calls).
std::uint64_t allocationCount();
// Of which those made on the thread that runs main, the one that runs frames.
std::uint64_t mainThreadAllocationCount();

// Prints the final `name key=value ...` summary line.
void printSummary(const std::string& line);

// The value at `percent` (0..100) of `values`, by rank; 0 when empty.
double percentile(std::vector<double> values, int percent);

// Opens `level` of the harness straight into gameplay, the autopilot finishing it.
void startAutopilotRun(spin::GameHarness& game, int level);

// True while the player's top is racing: started, neither dead nor done.
bool playerRunOn();

// Figures of one run played whole. Frame times leave out the autopilot's
// share (the test driver, not the game).
struct PlayFigures {
    int frames = 0;
    double seconds = 0; // wall time spent inside the frames
    double medianUs = 0, p99Us = 0, maxUs = 0;
    int slowestFrame = -1;
    double allocPerFrame = 0;    // the frames' own (main thread), after the warm-up frames
    std::vector<double> frameUs; // each frame's time
    // Each frame's time by stage (µs, the autopilot's share out of the updates),
    // when the play was asked to time its stages.
    std::vector<std::array<double, 12>> stageUs;
};

// Runs engine frames at the fixed step while `runOn` holds, up to `maxFrames`,
// timing each one; allocations are counted from frame `warmFrames` on, past
// the start's one-time work.
// With `timeStages`, each frame's stages are timed too (a little dearer frames).
PlayFigures playFrames(const std::function<bool()>& runOn, int maxFrames = 20000, int warmFrames = 120,
                       bool timeStages = false);
// One frame's stages, as stage=µs,... (the stages of 0.1 µs and more).
std::string stageBreakdown(const PlayFigures& timed, int frame);

// Runs of one deterministic level combined frame by frame: each frame's time
// is its fastest over the runs, which keeps the level's own slow frames (they
// come at the same frame every run) and drops the machine's (a preemption, a
// page cache miss). Allocations are the first run's: later runs find the
// process's pools already grown. Runs of different lengths are cut to the shortest.
PlayFigures fastestFrames(const std::vector<PlayFigures>& runs);

// The `count` slowest frames as frame:µs,frame:µs...
std::string slowestFrames(const PlayFigures& play, int count);

// Instructions counted by callgrind inside Engine::frame over a child run of
// this program (the child prints `frames=N` on its standard output and exits 0
// when its run went as planned). The autopilot's share is its update's
// inclusive count (the test driver, not the game).
struct FrameInstructions {
    int frames = 0;
    double perFrame = -1;
    double autopilotPerFrame = -1;
    double gamePerFrame() const { return perFrame < 0 ? -1 : perFrame - autopilotPerFrame; }
};
bool haveValgrind();
// True when callgrind figures are wanted: valgrind is installed and SPIN_BENCH_NO_CALLGRIND is unset.
bool callgrindWanted();
FrameInstructions callgrindFrames(const std::vector<std::string>& childArgs);

// Runs the Google Benchmark cases this program registers, as its options ask.
void runBenchmarks(int& argc, char** argv);

// A Google Benchmark loop over engine frames, calling `restart` (untimed)
// whenever `runOn` stops holding.
void timeFrames(benchmark::State& state, const std::function<bool()>& runOn, const std::function<void()>& restart);

} // namespace bench
