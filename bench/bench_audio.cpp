// Audio costs: making the game's sounds at start-up, one device callback's
// worth of mixing, and heap allocations per frame while sources play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "content/audio/Sounds.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace spin;

namespace {
constexpr int kCallbackFrames = 512; // what the device asks for at a time

void BM_MakeSoundEffects(benchmark::State& state) {
    // Calls the maker itself, not Sounds::sounds(), so the sounds are made anew in each iteration;
    // DoNotOptimize keeps the compiler from dropping the unused result.
    for (auto _ : state) benchmark::DoNotOptimize(makeSoundEffects());
}
BENCHMARK(BM_MakeSoundEffects)->Unit(benchmark::kMillisecond);

void BM_MakeBgMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(makeBgMusic());
}
BENCHMARK(BM_MakeBgMusic)->Unit(benchmark::kMillisecond);

// The looping music plus `voices - 1` effects, mixed one callback at a time.
void startVoices(Mixer& m, int voices) {
    m.start(Sounds::musics()[0], {.group = AudioGroup::Music, .loop = true});
    const auto& fx = Sounds::sounds();
    // Looped so that the voices keep sounding however many callbacks are mixed. When there are
    // more voices than effects the index wraps round: with 10 effects, voice 10 plays effect 0.
    // The effects must not be empty.
    for (int i = 1; i < voices; ++i) m.start(fx[static_cast<std::size_t>(i) % fx.size()], {.loop = true});
}

void BM_MixCallback(benchmark::State& state) {
    Mixer m;
    startVoices(m, static_cast<int>(state.range(0)));
    // One float per channel for each frame, allocated once outside the timed loop.
    std::vector<float> out(kCallbackFrames * Mixer::kChannels);
    for (auto _ : state) {
        m.mix(out.data(), kCallbackFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
// One voice is the music alone; the last case fills the mixer.
BENCHMARK(BM_MixCallback)->Arg(1)->Arg(16)->Arg(Mixer::kVoices)->Unit(benchmark::kMicrosecond);

double millisOf(auto&& f) {
    auto a = std::chrono::steady_clock::now();
    f();
    auto b = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Needs at least one run. The callers pass odd counts, so the middle element is the true median:
// 21 runs give index 10.
double medianMillis(int runs, auto&& f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) t.push_back(millisOf(f));
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

double mixMicros(int voices) {
    Mixer m;
    startVoices(m, voices);
    std::vector<float> out(kCallbackFrames * Mixer::kChannels);
    // The same mixer goes on playing through all 2001 callbacks, and the factor turns milliseconds
    // into microseconds.
    return medianMillis(2001, [&] { m.mix(out.data(), kCallbackFrames); }) * 1000.0;
}

// Heap allocations per frame with the silent sink running and sources
// starting one-shots and restarting loops every frame.
double allocationsPerFrame() {
    // Starts from an empty engine, so objects left by earlier work add nothing to the count.
    Engine::reset();
    Log::setQuiet(true);
    Audio::open(false);
    Log::setQuiet(false);
    std::vector<AudioSource*> sources;
    // Source 0 holds the music; the other three take the effects in turn.
    for (int i = 0; i < 4; ++i) sources.push_back(GameObject::create("speaker")->addComponent<AudioSource>());
    sources[0]->clip = Sounds::musics()[0];
    sources[0]->loop = true;
    sources[0]->play();
    const auto& fx = Sounds::sounds();
    auto frame = [&](int i) {
        // Skips the music source: frames 0, 1, 2 and 3 use sources 1, 2, 3 and 1.
        AudioSource* s = sources[1 + i % 3];
        s->playOneShot(fx[static_cast<std::size_t>(i) % fx.size()], 0.8f);
        if (i % 10 == 0) sources[0]->setVolume(0.5f + 0.05f * static_cast<float>(i % 10));
        benchmark::DoNotOptimize(s->isPlaying());
        Engine::frame(1.0f / 60.0f);
    };
    // Warm-up, left out of the count, so that first-time growth does not pass for a steady cost.
    for (int i = 0; i < 120; ++i) frame(i);
    const int frames = 600;
    // The count covers the whole process, so allocations on other threads are included.
    const auto before = bench::allocationCount();
    for (int i = 0; i < frames; ++i) frame(i);
    const auto after = bench::allocationCount();
    // Comes after the second reading, which keeps the teardown out of the figure.
    Engine::reset();
    return static_cast<double>(after - before) / frames;
}
} // namespace

int main(int argc, char** argv) {
    // What a player's start-up pays: the first use of each pool, cold.
    const double firstEffectsMs = millisOf([] { Sounds::sounds(); });
    // Has to run before the benchmarks: startVoices uses the same pools and would leave them
    // filled, and this would then time a mere lookup.
    const double firstMusicMs = millisOf([] { Sounds::musics(); });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double effectsMs = medianMillis(21, [] { makeSoundEffects(); });
    const double musicMs = medianMillis(11, [] { makeBgMusic(); });
    const double mix16 = mixMicros(16);
    const double mix64 = mixMicros(Mixer::kVoices);
    // The playing time of one callback's frames, which mixing has to stay below. At 48000 frames a
    // second, for example, 512 frames last about 10667 us.
    const double callbackUs = 1e6 * kCallbackFrames / AudioClip::sampleRate;
    const double allocs = allocationsPerFrame();
    char line[400];
    std::snprintf(line, sizeof line,
                  "audio effects_ms=%.2f music_ms=%.2f first_effects_ms=%.2f first_music_ms=%.2f "
                  "mix_us_512_16voices=%.2f mix_us_512_64voices=%.2f callback_budget_us=%.0f alloc_per_frame=%.3f",
                  effectsMs, musicMs, firstEffectsMs, firstMusicMs, mix16, mix64, callbackUs, allocs);
    bench::printSummary(line);
    return 0;
}
