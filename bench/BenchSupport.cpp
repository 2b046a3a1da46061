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
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "player/MovementController.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"

namespace {
std::atomic<std::uint64_t> allocations{0};
}

// These pair malloc with free throughout; GCC, seeing them inlined into the
// containers below, takes the pair for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace bench {
using Clock = std::chrono::steady_clock;

std::uint64_t allocationCount() { return allocations.load(std::memory_order_relaxed); }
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
    spin::Prefs::setInt(spin::SceneViewManager::HOME_KEY, 0);
    game.loadLevel(level);
    spin::Autopilot::install(spin::AutopilotMode::Finish);
    game.step(2);
}

bool playerRunOn() {
    const spin::MovementController* mc = spin::MovementController::instance.get();
    return mc && !mc->isLevelComplete && !mc->isDead && spin::GlobalValues::gameStarted;
}

PlayFigures playFrames(const std::function<bool()>& runOn, int maxFrames, int warmFrames) {
    PlayFigures out;
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(maxFrames));
    std::uint64_t allocStart = allocationCount();
    while (runOn() && out.frames < maxFrames) {
        if (out.frames == warmFrames) allocStart = allocationCount();
        const auto a = Clock::now();
        spin::Engine::frame(frameTime);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - a).count();
        times.push_back(us);
        out.seconds += us * 1e-6;
        ++out.frames;
    }
    const std::uint64_t allocEnd = allocationCount();
    const int steady = out.frames - warmFrames;
    out.allocPerFrame = steady > 0 ? static_cast<double>(allocEnd - allocStart) / steady : 0;
    out.maxUs = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    out.p99Us = percentile(times, 99);
    out.medianUs = percentile(std::move(times), 50);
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
