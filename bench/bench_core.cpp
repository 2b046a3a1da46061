// Engine core costs: update dispatch over a scene of 2,000 objects, routines
// waiting, and heap allocations per frame in steady state.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

using namespace spin;

namespace {
// Smallest possible update: one float add, so a frame over many of these measures the engine's
// dispatch rather than work done in the component.
class Spinner : public Component {
public:
    float angle = 0;
    void update() override { angle += 1.0f; }
};

class Sleeper : public Component {
public:
    // At the fixed 1/60 s step a wait spans about 60,000 frames. The 2,030 frames main runs cover
    // about 34 s, so there every routine stays suspended and only the cost of waiting is timed.
    Routine sleep() {
        while (true) co_await waitSeconds(1000.0);
    }
    // The opposite case: resumes on each frame, so any allocation made by resuming shows up in the
    // per-frame count.
    Routine everyFrame() {
        while (true) co_await nextFrame();
    }
};

void buildObjects(int n) {
    for (int i = 0; i < n; ++i) GameObject::create("o")->addComponent<Spinner>();
}

void buildSleepers(int n) {
    for (int i = 0; i < n; ++i) {
        auto* s = GameObject::create("s")->addComponent<Sleeper>();
        s->startRoutine(s->sleep());
    }
}

void BM_Frame2000Updates(benchmark::State& state) {
    Engine::reset();
    buildObjects(2000);
    // Untimed frames, so first-frame work on the new objects stays out of the loop below.
    Engine::runFrames(5);
    for (auto _ : state) Engine::frame(1.0f / 60.0f);
    Engine::reset();
}
BENCHMARK(BM_Frame2000Updates)->Unit(benchmark::kMicrosecond);

void BM_Frame10000RoutinesWaiting(benchmark::State& state) {
    Engine::reset();
    buildSleepers(10000);
    Engine::runFrames(5);
    for (auto _ : state) Engine::frame(1.0f / 60.0f);
    Engine::reset();
}
BENCHMARK(BM_Frame10000RoutinesWaiting)->Unit(benchmark::kMicrosecond);

// Times each frame separately and takes the middle one, so a few preempted frames don't shift the
// result. `frames` must be at least 1.
double medianFrameMicros(int frames) {
    std::vector<double> t;
    // Reserved up front so the vector never reallocates between timed frames.
    t.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        auto a = std::chrono::steady_clock::now();
        Engine::frame(1.0f / 60.0f);
        auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    // For an even count this is the upper of the two middle values: index 1000 of 2,000.
    return t[t.size() / 2];
}

// Allocations per frame with updates, waiting routines and a per-frame routine resuming.
double allocationsPerFrame() {
    Engine::reset();
    buildObjects(2000);
    buildSleepers(1000);
    auto* s = GameObject::create("f")->addComponent<Sleeper>();
    s->startRoutine(s->everyFrame());
    // Warm-up before the first count, keeping start-up allocations out of the steady-state figure.
    Engine::runFrames(30);
    const int frames = 600;
    // Process-wide count, so allocations on other threads are included.
    auto before = bench::allocationCount();
    Engine::runFrames(frames);
    auto after = bench::allocationCount();
    Engine::reset();
    // The cast comes before the division: 30 allocations over 600 frames give 0.05, not 0.
    return static_cast<double>(after - before) / frames;
}
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Engine::reset();
    buildObjects(2000);
    Engine::runFrames(30);
    double frameUs = medianFrameMicros(2000);
    Engine::reset();
    buildSleepers(10000);
    Engine::runFrames(30);
    double routinesUs = medianFrameMicros(2000);
    Engine::reset();
    double allocs = allocationsPerFrame();
    char line[256];
    std::snprintf(line, sizeof line,
                  "core_frame objects=2000 frame_us=%.2f routines=10000 routines_frame_us=%.2f alloc_per_frame=%.3f",
                  frameUs, routinesUs, allocs);
    bench::printSummary(line);
    return 0;
}
