#include "BenchSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "player/MovementController.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"

namespace {
std::atomic<std::uint64_t> allocations{0};
std::uint64_t mainAllocations = 0;
// Set before main by the static initialiser below, on the main thread only.
thread_local bool onMainThread = false;
const bool mainMarked = [] { return onMainThread = true; }();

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
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    count();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    count();
    return std::malloc(n ? n : 1);
}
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

double percentile(std::vector<double> values, int percent) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * static_cast<std::size_t>(percent) / 100)];
}

void startAutopilotRun(spin::GameHarness& game, int level) {
    spin::Audio::open(false); // as the game starts headless: silent output, opened before the first sound
    spin::keys::home.set(0);
    game.loadLevel(level);
    spin::Autopilot::install(spin::AutopilotMode::Finish);
    game.step(2);
}

bool playerRunOn() {
    const spin::MovementController* mc = spin::MovementController::instance.get();
    return mc && !mc->isLevelComplete && !mc->isDead && spin::GlobalValues::gameStarted;
}

namespace {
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

PlayFigures playFrames(const std::function<bool()>& runOn, int maxFrames, int warmFrames) {
    PlayFigures out;
    out.frameUs.reserve(static_cast<std::size_t>(maxFrames));
    std::uint64_t allocStart = mainThreadAllocationCount();
    while (runOn() && out.frames < maxFrames) {
        if (out.frames == warmFrames) allocStart = mainThreadAllocationCount();
        const double driverBefore = spin::Autopilot::secondsSpent;
        const auto a = Clock::now();
        spin::Engine::frame(frameTime);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - a).count();
        out.frameUs.push_back(us - (spin::Autopilot::secondsSpent - driverBefore) * 1e6);
        ++out.frames;
    }
    const std::uint64_t allocEnd = mainThreadAllocationCount();
    const int steady = out.frames - warmFrames;
    out.allocPerFrame = steady > 0 ? static_cast<double>(allocEnd - allocStart) / steady : 0;
    summarise(out);
    return out;
}

PlayFigures fastestFrames(const std::vector<PlayFigures>& runs) {
    PlayFigures out;
    if (runs.empty()) return out;
    out = runs.front();
    for (const PlayFigures& run : runs) {
        out.frames = std::min(out.frames, run.frames);
        out.frameUs.resize(static_cast<std::size_t>(out.frames));
        for (int i = 0; i < out.frames; ++i)
            out.frameUs[static_cast<std::size_t>(i)] =
                std::min(out.frameUs[static_cast<std::size_t>(i)], run.frameUs[static_cast<std::size_t>(i)]);
    }
    summarise(out);
    return out;
}

void runBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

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
