// Stored preferences on a real file (WAL journal, commits on the store's writer
// thread): how long the calling (main) thread waits per write, typical and
// worst (the goal is a p99 of at most 0.1 ms), both as the game writes (inside
// a frame, the frame's end handing the changes over) and for a setter outside a
// frame, which waits for its commit; the cost of a read, and of opening a file
// of 1,000 keys including its integrity_check.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchSupport.h"
#include "platform/prefs/Prefs.h"

using namespace spin;
namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

fs::path benchDir() {
    static const fs::path dir = fs::temp_directory_path() / ("bench-prefs-" + std::to_string(getpid()));
    return dir;
}

std::string freshFile(const char* name) {
    fs::create_directories(benchDir());
    fs::path file = benchDir() / name;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    return file.string();
}

void BM_SetInt(benchmark::State& state) {
    Prefs::open(freshFile("set.db"));
    int i = 0;
    for (auto _ : state) Prefs::setInt("money", i++);
    Prefs::close();
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    Prefs::open(freshFile("get.db"));
    for (int k = 0; k < 100; ++k) Prefs::setInt("key" + std::to_string(k), k);
    for (auto _ : state) benchmark::DoNotOptimize(Prefs::getInt("key42"));
    Prefs::close();
}
BENCHMARK(BM_GetInt);

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Spread {
    double mean = 0, p50 = 0, p99 = 0, max = 0;
};

Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    Spread s;
    for (double x : v) s.mean += x;
    s.mean /= static_cast<double>(v.size());
    s.p50 = v[v.size() / 2];
    s.p99 = v[v.size() * 99 / 100];
    s.max = v.back();
    return s;
}

// Every setter timed on its own: the worst case is what a frame would feel.
// In frames, each write is a frame of its own, its end (the hand-over) timed too.
Spread timeSetters(int n, bool inFrames) {
    Prefs::open(freshFile("spread.db"));
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(n));
    const std::string name(12, 'n');
    for (int i = 0; i < n; ++i) {
        auto start = Clock::now();
        if (inFrames) Prefs::beginFrame();
        if (i % 2)
            Prefs::setInt("k" + std::to_string(i % 50), i);
        else
            Prefs::setString("PlayerName", name);
        if (inFrames) Prefs::endFrame();
        times.push_back(millisSince(start));
    }
    Prefs::close();
    return spread(times);
}

double timeOpen() {
    std::string file = freshFile("open.db");
    Prefs::open(file);
    for (int k = 0; k < 1000; ++k) Prefs::setString("key" + std::to_string(k), std::string(40, 'x'));
    Prefs::close();
    std::vector<double> times;
    for (int r = 0; r < 20; ++r) {
        auto start = Clock::now();
        Prefs::open(file);
        times.push_back(millisSince(start));
        Prefs::close();
    }
    return spread(times).p50;
}

double getMicros(int n) {
    Prefs::open(freshFile("read.db"));
    for (int k = 0; k < 100; ++k) Prefs::setInt("key" + std::to_string(k), k);
    long long sum = 0;
    auto start = Clock::now();
    for (int i = 0; i < n; ++i) sum += Prefs::getInt("key42");
    double us = millisSince(start) * 1000.0 / n;
    benchmark::DoNotOptimize(sum);
    Prefs::close();
    return us;
}
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Spread set = timeSetters(2000, true);
    Spread waited = timeSetters(2000, false);
    double openMs = timeOpen();
    double getUs = getMicros(100000);
    std::error_code ec;
    fs::remove_all(benchDir(), ec);

    char line[400];
    std::snprintf(
        line, sizeof line,
        "prefs writes=2000 wait_mean_ms=%.4f wait_p50_ms=%.4f wait_p99_ms=%.4f wait_max_ms=%.3f "
        "sync_wait_p50_ms=%.4f sync_wait_p99_ms=%.4f sync_wait_max_ms=%.3f get_us=%.2f open_1000_keys_ms=%.2f",
        set.mean, set.p50, set.p99, set.max, waited.p50, waited.p99, waited.max, getUs, openMs);
    bench::printSummary(line);
    return 0;
}
