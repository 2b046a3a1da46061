// Picture decoding cost and memory: the time to decode typical promotion
// pictures, and the resident-memory growth while hostile files are refused.
// Ends with: picture png_us=... jpeg_us=... gif_us=... bomb_peak_kb=...
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/BenchSupport.h"
#include "platform/core/Log.h"
#include "platform/image/PictureDecoder.h"
#include "tools/promo/PictureMaker.h"

using namespace spin;
using spin::tools::PictureMaker;
using spin::tools::Rgba;

namespace {

using Clock = std::chrono::steady_clock;

// Built on the first call and kept, so later calls cost only a reference. main() passes png() as
// an argument, so encoding is over before microsPerDecode starts its clock.
const std::string& png() {
    static const std::string s = PictureMaker::png(256, 256, Rgba{10, 120, 200, 255});
    return s;
}
const std::string& jpeg() {
    static const std::string s = PictureMaker::jpeg(256, 256, Rgba{200, 60, 30, 255});
    return s;
}
const std::string& gif() {
    static const std::string s = PictureMaker::gif(160, 100, 30);
    return s;
}

void BM_DecodePng(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PictureDecoder::decode(png()));
}
void BM_DecodeJpeg(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PictureDecoder::decode(jpeg()));
}
void BM_DecodeGif(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PictureDecoder::decode(gif()));
}
BENCHMARK(BM_DecodePng);
BENCHMARK(BM_DecodeJpeg);
BENCHMARK(BM_DecodeGif);

// Mean over n decodes, in microseconds, including the small cost of the loop itself.
double microsPerDecode(const std::string& bytes, int n) {
    const auto start = Clock::now();
    for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(PictureDecoder::decode(bytes));
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / n;
}

// The field name must include its colon. For "VmRSS:" and a line "VmRSS:", tab, "5124 kB", the
// substring starts at index 7, past the tab, and stol stops at the space, giving 5124. Gives -1
// when no line starts with the field.
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size() + 1));
    return -1;
}

// Largest growth of the resident high-water mark over the refusals.
long bombPeakKb() {
    const std::string gif = PictureMaker::gif(8, 8, 2);
    std::string wide = gif;
    // A GIF stores its screen width in bytes 6-7 and its height in bytes 8-9, low byte first:
    // 0x40, 0x9c reads as 0x9c40. Only the declared size changes; the picture data stays that of 8
    // x 8.
    wide[6] = wide[8] = static_cast<char>(0x40);
    wide[7] = wide[9] = static_cast<char>(0x9c); // 40000 x 40000
    const std::string bombs[] = {wide, PictureMaker::gif(2, 2, 5000)};
    long worst = 0;
    Log::setQuiet(true);
    for (const std::string& b : bombs) {
        // Hands free heap pages back to the kernel; pages still resident would be reused by the
        // decoder and hide its growth.
        malloc_trim(0);
        // Writing 5 resets VmHWM to the present resident size; otherwise it would still hold the
        // peak of the earlier benchmarks. The temporary stream closes at the end of this
        // statement, so the reset is done before the next reading.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = statusKb("VmRSS:");
        PictureDecoder::decode(b);
        worst = std::max(worst, statusKb("VmHWM:") - before);
    }
    Log::setQuiet(false);
    return worst;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    char line[256];
    std::snprintf(line, sizeof line, "picture png_us=%.1f jpeg_us=%.1f gif_us=%.1f bomb_peak_kb=%ld",
                  microsPerDecode(png(), 200), microsPerDecode(jpeg(), 200), microsPerDecode(gif(), 50), bombPeakKb());
    bench::printSummary(line);
    return 0;
}
