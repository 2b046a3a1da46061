#pragma once
// Shared by the benchmark programs: a counting global allocator, the loop
// that plays a run frame by frame and gathers its figures, and the summary
// line every program ends with.
#include <benchmark/benchmark.h>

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

// Prints the final `name key=value ...` summary line.
void printSummary(const std::string& line);

// The value at `percent` (0..100) of `values`, by rank; 0 when empty.
double percentile(std::vector<double> values, int percent);

// Opens `level` of the harness straight into gameplay, the autopilot finishing it.
void startAutopilotRun(spin::GameHarness& game, int level);

// True while the player's top is racing: started, neither dead nor done.
bool playerRunOn();

// Figures of one run played whole.
struct PlayFigures {
    int frames = 0;
    double seconds = 0; // wall time spent inside the frames
    double medianUs = 0, p99Us = 0, maxUs = 0;
    double allocPerFrame = 0; // after the warm-up frames
};

// Runs engine frames at the fixed step while `runOn` holds, up to `maxFrames`,
// timing each one; allocations are counted from frame `warmFrames` on, past
// the start's one-time work.
PlayFigures playFrames(const std::function<bool()>& runOn, int maxFrames = 20000, int warmFrames = 120);

// Runs the Google Benchmark cases this program registers, as its options ask.
void runBenchmarks(int& argc, char** argv);

// A Google Benchmark loop over engine frames, calling `restart` (untimed)
// whenever `runOn` stops holding.
void timeFrames(benchmark::State& state, const std::function<bool()>& runOn, const std::function<void()>& restart);

} // namespace bench
