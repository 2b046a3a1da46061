/*
 * Synthesises the game's short effects as mono clips and hands out two pools of finished clips,
 * effects and music. Each effect function mixes partials and noise into one float buffer and ends
 * in finish(), which names the clip. Each pool sits behind a shared future in a function-local
 * static: whichever call reaches it first starts the work, and later calls wait on, or poll, that
 * same future. Calling prepare() early only moves that start forward; the accessors give the same
 * result without it.
 */
#include "content/audio/Sounds.h"

#include <chrono>
#include <future>
#include <string>

#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "platform/core/WorkPool.h"

namespace spin {
namespace {
using namespace synth;
using Samples = std::vector<float>;

// Every effect ends the same way: no click at either end, one loudness scale.
AudioClipPtr finish(const char* name, Samples s, float level) {
    // Levelling comes after all mixing, so the amplitudes inside an effect matter only relative to
    // each other and `level` alone sets how loud it ends up, from 0.45 for the button to 0.75 for
    // HitOpp1. The name is the key Sounds::get compares exactly, case included: "Jump" but
    // "landing".
    normalize(s, level);
    fadeEdges(s, 1, 0.002f);
    return makeClip(name, 1, std::move(s));
}

// A soft, short tick for interface buttons.
AudioClipPtr button() {
    Samples s;
    Partial p{.hz = 1320, .amp = 1, .length = 0.08f, .env = {.attack = 0.001f, .decay = 0.025f}};
    addHarmonics(s, p, {1, 0.3f, 0, 0.1f});
    // Noise seeds are fixed, so a rebuilt clip comes out the same, and no two noise calls here
    // share one. Give a new noise layer an unused seed.
    addNoise(s, {.amp = 0.15f,
                 .length = 0.01f,
                 .env = {.attack = 0.0005f, .decay = 0.003f},
                 .band = NoiseBand::High,
                 .hz = 4000,
                 .seed = 3});
    return finish("button", std::move(s), 0.45f);
}

// A springy rising sweep.
AudioClipPtr jump() {
    Samples s;
    Partial p{.hz = 300,
              .amp = 1,
              .length = 0.28f,
              .env = {.attack = 0.005f, .decay = 0.14f, .release = 0.04f},
              .endHz = 900,
              .glide = 0.09f};
    addHarmonics(s, p, {1, 0, 0.22f, 0, 0.08f});
    addNoise(s, {.amp = 0.25f,
                 .length = 0.18f,
                 .env = {.attack = 0.02f, .decay = 0.06f},
                 .hz = 1500,
                 .endHz = 5000,
                 .damping = 1.4f,
                 .seed = 5});
    return finish("Jump", std::move(s), 0.6f);
}

// A low, round thump of the top meeting the road.
AudioClipPtr landing() {
    Samples s;
    addPartial(s, {.hz = 150,
                   .length = 0.3f,
                   .env = {.attack = 0.002f, .decay = 0.08f, .release = 0.05f},
                   .endHz = 55,
                   .glide = 0.05f});
    addNoise(s, {.amp = 0.6f,
                 .length = 0.12f,
                 .env = {.attack = 0.001f, .decay = 0.035f},
                 .band = NoiseBand::Low,
                 .hz = 700,
                 .seed = 7});
    return finish("landing", std::move(s), 0.7f);
}

// A bell-like note: the fundamental and two inharmonic partials that die faster.
void bell(Samples& s, float hz, float delay, float length, float amp) {
    // Decay times scale with `length`, so a longer note keeps its character. For length 0.35 the
    // three partials last 0.35, 0.21 and 0.105, with decays of about 0.158, 0.053 and 0.025: the
    // brightness goes first and the fundamental is left ringing.
    addPartial(s, {.hz = hz,
                   .amp = amp,
                   .length = length,
                   .delay = delay,
                   .env = {.attack = 0.002f, .decay = length * 0.45f, .release = 0.03f}});
    addPartial(s, {.hz = hz * 2.76f,
                   .amp = amp * 0.3f,
                   .length = length * 0.6f,
                   .delay = delay,
                   .env = {.attack = 0.001f, .decay = length * 0.15f}});
    addPartial(s, {.hz = hz * 5.4f,
                   .amp = amp * 0.12f,
                   .length = length * 0.3f,
                   .delay = delay,
                   .env = {.attack = 0.001f, .decay = length * 0.07f}});
}

// Two bright chimes a fifth apart.
AudioClipPtr greenRing() {
    Samples s;
    bell(s, noteHz(88), 0, 0.35f, 1);     // E6
    bell(s, noteHz(95), 0.07f, 0.45f, 1); // B6
    return finish("GreenRingPickup", std::move(s), 0.55f);
}

// A coin: a short metallic hit, then a ringing higher note with a shimmer.
AudioClipPtr cash() {
    Samples s;
    Partial first{.hz = noteHz(83), .length = 0.09f, .env = {.attack = 0.001f, .decay = 0.05f}};
    addHarmonics(s, first, {1, 0, 0.35f, 0, 0.15f});
    // Starts at 0.08, just before the first note ends at 0.09, so no gap opens between hit and
    // ring. The shimmer noise shares this delay; move the two together.
    Partial second{
        .hz = noteHz(88), .length = 0.5f, .delay = 0.08f, .env = {.attack = 0.001f, .decay = 0.16f, .release = 0.05f}};
    addHarmonics(s, second, {1, 0, 0.3f, 0, 0.12f});
    addNoise(s, {.amp = 0.2f,
                 .length = 0.3f,
                 .delay = 0.08f,
                 .env = {.attack = 0.002f, .decay = 0.08f},
                 .band = NoiseBand::High,
                 .hz = 6500,
                 .seed = 11});
    return finish("OnCashCollect", std::move(s), 0.6f);
}

// Notes of a soft triangle-like voice, one after another.
struct Step {
    // `note` is a note number for noteHz, where 12 steps make an octave; `start` becomes the
    // partial's delay, counted from the start of the clip and not from the previous step. Steps
    // may therefore overlap or sound together as a chord.
    float note, start, length;
};
void triangleLine(Samples& s, std::initializer_list<Step> steps, float decay) {
    for (const Step& st : steps) {
        Partial p{.hz = noteHz(st.note),
                  .length = st.length,
                  .delay = st.start,
                  .env = {.attack = 0.01f, .decay = decay, .sustain = 0.3f, .release = 0.08f}};
        // Odd harmonics weighted by one over their number squared (1, 1/9, 1/25, 1/49), the
        // opening terms of a triangle wave's series. The zeros hold the places of the even
        // harmonics.
        addHarmonics(s, p, {1, 0, 1.0f / 9, 0, 1.0f / 25, 0, 1.0f / 49});
    }
}

// Unlike triangleLine, it fills in the even harmonics too and sustains at 0.6 instead of 0.3,
// which gives a fuller, held tone. The slower attack of 0.025 softens each entry.
void brassLine(Samples& s, std::initializer_list<Step> steps) {
    for (const Step& st : steps) {
        Partial p{.hz = noteHz(st.note),
                  .length = st.length,
                  .delay = st.start,
                  .env = {.attack = 0.025f, .decay = 0.3f, .sustain = 0.6f, .release = 0.12f}};
        addHarmonics(s, p, {1, 0.55f, 0.38f, 0.22f, 0.12f, 0.06f});
    }
}

// A falling minor triad.
AudioClipPtr gameOver1() {
    Samples s;
    // G, E flat, C. Each note begins 0.04 before the previous one ends (0.28 against 0.32, 0.56
    // against 0.60), so the line stays connected.
    triangleLine(s, {{67, 0, 0.32f}, {63, 0.28f, 0.32f}, {60, 0.56f, 0.8f}}, 0.25f);
    return finish("GameOver1", std::move(s), 0.6f);
}

// Four sagging brass notes, the last one bending down.
AudioClipPtr gameOver2() {
    Samples s;
    brassLine(s, {{62, 0, 0.3f}, {61, 0.3f, 0.3f}, {60, 0.6f, 0.3f}});
    // Built by hand because a Step has no glide. It enters at 0.9, exactly where the third note
    // stops, and uses brassLine's harmonic weights so it sounds like the same instrument; change
    // both lists together.
    Partial last{.hz = noteHz(59),
                 .length = 0.8f,
                 .delay = 0.9f,
                 .env = {.attack = 0.025f, .decay = 0.4f, .sustain = 0.5f, .release = 0.25f},
                 .endHz = noteHz(57),
                 .glide = 0.5f};
    addHarmonics(s, last, {1, 0.55f, 0.38f, 0.22f, 0.12f, 0.06f});
    return finish("GameOver2", std::move(s), 0.55f);
}

// A power-down: a tone sliding down two octaves into a dull thud.
AudioClipPtr gameOver3() {
    Samples s;
    Partial slide{.hz = 660,
                  .length = 0.95f,
                  .env = {.attack = 0.01f, .decay = 0.6f, .sustain = 0.2f, .release = 0.2f},
                  .endHz = 120,
                  .glide = 0.35f};
    addHarmonics(s, slide, {1, 0.25f, 0.12f});
    // The thud and its noise both enter at 0.85, while the slide still has 0.1 left to run, so the
    // fall lands in the thud without a silence.
    addPartial(s, {.hz = 90,
                   .amp = 0.7f,
                   .length = 0.35f,
                   .delay = 0.85f,
                   .env = {.attack = 0.003f, .decay = 0.1f},
                   .endHz = 50,
                   .glide = 0.08f});
    addNoise(s, {.amp = 0.3f,
                 .length = 0.2f,
                 .delay = 0.85f,
                 .env = {.decay = 0.05f},
                 .band = NoiseBand::Low,
                 .hz = 500,
                 .seed = 13});
    return finish("GameOver3", std::move(s), 0.6f);
}

// High noise laid over a final chord; callers pass the chord's own start as `delay` so both enter
// together.
void sparkle(Samples& s, float delay, std::uint32_t seed) {
    addNoise(s, {.amp = 0.12f,
                 .length = 0.6f,
                 .delay = delay,
                 .env = {.attack = 0.01f, .decay = 0.2f},
                 .band = NoiseBand::High,
                 .hz = 6800,
                 .seed = seed});
}

// A rising major arpeggio that lands on a held chord.
AudioClipPtr levelComplete1() {
    Samples s;
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Partial p{.hz = noteHz(notes[i]),
                  .length = 0.2f,
                  .delay = 0.1f * static_cast<float>(i),
                  .env = {.attack = 0.003f, .decay = 0.1f}};
        addHarmonics(s, p, {1, 0.3f, 0.15f});
    }
    // The same four notes again, now all at 0.42. The last arpeggio note runs from 0.3 to 0.5, so
    // the chord arrives under it. Each note is at 0.6 because four of them add up.
    for (float n : notes) {
        Partial p{.hz = noteHz(n),
                  .amp = 0.6f,
                  .length = 0.8f,
                  .delay = 0.42f,
                  .env = {.attack = 0.01f, .decay = 0.35f, .sustain = 0.2f, .release = 0.2f}};
        addHarmonics(s, p, {1, 0.3f, 0.15f});
    }
    sparkle(s, 0.42f, 17);
    return finish("LevelComplete1", std::move(s), 0.6f);
}

// A brass fanfare: three quick pick-ups and a full chord.
AudioClipPtr levelComplete2() {
    Samples s;
    // Notes 0.11 long, placed 0.12 apart, leave a short gap that keeps three repeats of one pitch
    // distinct.
    brassLine(s, {{67, 0, 0.11f}, {67, 0.12f, 0.11f}, {67, 0.24f, 0.11f}});
    brassLine(s, {{72, 0.36f, 0.9f}, {76, 0.36f, 0.9f}, {79, 0.36f, 0.9f}, {60, 0.36f, 0.9f}});
    sparkle(s, 0.36f, 19);
    return finish("LevelComplete2", std::move(s), 0.6f);
}

// A punchy body blow.
AudioClipPtr hitOpp1() {
    Samples s;
    addPartial(s, {.hz = 120, .length = 0.25f, .env = {.attack = 0.001f, .decay = 0.07f}, .endHz = 60, .glide = 0.04f});
    addNoise(s, {.amp = 0.8f,
                 .length = 0.15f,
                 .env = {.attack = 0.0005f, .decay = 0.03f},
                 .hz = 900,
                 .damping = 1.6f,
                 .seed = 23});
    addPartial(s, {.hz = 2200, .amp = 0.25f, .length = 0.02f, .env = {.attack = 0.0005f, .decay = 0.004f}});
    return finish("HitOpp1", std::move(s), 0.75f);
}

// A metallic clang of two tops striking.
AudioClipPtr hitOpp2() {
    Samples s;
    const float ratios[] = {1, 2.69f, 4.24f, 6.17f};
    const float amps[] = {1, 0.6f, 0.4f, 0.25f};
    // Higher partials are shorter and die faster: i = 3 gives about 2591 Hz, length 0.21 and decay
    // 0.045. The formulas do not stretch far, since at i = 5 the decay would already be below
    // zero.
    for (int i = 0; i < 4; ++i)
        addPartial(s, {.hz = 420 * ratios[i],
                       .amp = amps[i],
                       .length = 0.45f - 0.08f * static_cast<float>(i),
                       .env = {.attack = 0.0005f, .decay = 0.12f - 0.025f * static_cast<float>(i), .release = 0.02f}});
    addNoise(s, {.amp = 0.4f,
                 .length = 0.05f,
                 .env = {.attack = 0.0005f, .decay = 0.01f},
                 .band = NoiseBand::High,
                 .hz = 3000,
                 .seed = 29});
    return finish("HitOpp2", std::move(s), 0.7f);
}

// A swish of air: band noise whose centre sweeps.
void whoosh(Samples& s, float delay, float length, float fromHz, float toHz, float amp, std::uint32_t seed) {
    // Attack, decay and release take 0.4, 0.3 and 0.3 of the length, so the envelope fills it
    // exactly: 0.14, 0.105 and 0.105 for a length of 0.35.
    addNoise(s, {.amp = amp,
                 .length = length,
                 .delay = delay,
                 .env = {.attack = length * 0.4f, .decay = length * 0.3f, .release = length * 0.3f},
                 .hz = fromHz,
                 .endHz = toHz,
                 .damping = 0.7f,
                 .seed = seed});
}

// One upward sweep, the plainest of the four misses.
AudioClipPtr missOpp1() {
    Samples s;
    whoosh(s, 0, 0.35f, 500, 4500, 1, 31);
    return finish("MissOpp1", std::move(s), 0.55f);
}

// A downward sweep, with a faint tone falling an octave from 520 to 260 beneath it.
AudioClipPtr missOpp2() {
    Samples s;
    whoosh(s, 0, 0.4f, 4000, 400, 1, 37);
    addPartial(s, {.hz = 520,
                   .amp = 0.15f,
                   .length = 0.3f,
                   .env = {.attack = 0.05f, .decay = 0.15f},
                   .endHz = 260,
                   .glide = 0.15f});
    return finish("MissOpp2", std::move(s), 0.55f);
}

// Two quick upward swishes; the second starts at 0.16, before the first ends at 0.18, and is
// slightly quieter.
AudioClipPtr missOpp3() {
    Samples s;
    whoosh(s, 0, 0.18f, 900, 3500, 1, 41);
    whoosh(s, 0.16f, 0.22f, 1200, 5000, 0.8f, 43);
    return finish("MissOpp3", std::move(s), 0.55f);
}

// A swish with a falling "bwoop" under it.
AudioClipPtr missOpp4() {
    Samples s;
    whoosh(s, 0, 0.3f, 2500, 700, 0.7f, 47);
    Partial p{.hz = 700,
              .amp = 0.6f,
              .length = 0.32f,
              .delay = 0.04f,
              .env = {.attack = 0.01f, .decay = 0.12f, .release = 0.05f},
              .endHz = 330,
              .glide = 0.08f};
    addHarmonics(s, p, {1, 0.2f});
    return finish("MissOpp4", std::move(s), 0.55f);
}

// Exact match, first hit wins, null when nothing matches. Entries are dereferenced unchecked, so a
// pool must not contain null clips.
AudioClipPtr findIn(const std::vector<AudioClipPtr>& pool, std::string_view name) {
    for (const AudioClipPtr& c : pool)
        if (c->name() == name) return c;
    return nullptr;
}
} // namespace

// Synthesises everything anew on each call. An effect left out of this list cannot be found
// through Sounds::get.
std::vector<AudioClipPtr> makeSoundEffects() {
    return {button(),    jump(),      landing(),        greenRing(),      cash(),    gameOver1(),
            gameOver2(), gameOver3(), levelComplete1(), levelComplete2(), hitOpp1(), hitOpp2(),
            missOpp1(),  missOpp2(),  missOpp3(),       missOpp4()};
}

namespace {
using Pool = std::vector<AudioClipPtr>;

// A pool made on a worker thread (made on the caller's if no thread starts).
std::shared_future<Pool> makeAsync(Pool (*make)()) {
    return WorkPool::submit(make);
}

// The static is initialised once, even if several threads arrive together, and it keeps the pool
// alive, which is why the accessors can return references into it.
const std::shared_future<Pool>& effectsPool() {
    static const std::shared_future<Pool> pool = makeAsync(makeSoundEffects);
    return pool;
}

const std::shared_future<Pool>& musicPool() {
    // makeAsync takes a plain function pointer, so this lambda must stay free of captures.
    static const std::shared_future<Pool> pool = makeAsync([] { return Pool{makeBgMusic()}; });
    return pool;
}
} // namespace

// The returned futures are ignored; touching them is what starts the work. Set withMusic before
// this call, as it is read here. Repeated calls start nothing new.
void Sounds::prepare() {
    effectsPool();
    if (withMusic) musicPool();
}

// Does not look at withMusic: calling this makes the music even when the flag is off.
const std::vector<AudioClipPtr>& Sounds::musics() {
    return musicPool().get();
}

const std::vector<AudioClipPtr>* Sounds::musicsIfReady() {
    if (!withMusic) return nullptr; // the music sources keep their silent stand-ins
    const auto& pool = musicPool();
    // Tests for timeout instead of ready because a deferred future reports neither. Waiting for
    // "ready" would return null on every poll, and MusicLoader::update would never get its music.
    if (pool.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return nullptr;
    return &pool.get(); // a deferred pool (no thread could start) is made here, at once
}

// MusicLoader names its silent clips from this list and later looks up the real ones by those
// names, so each entry must equal the name of a clip in the music pool.
const std::vector<const char*>& Sounds::musicNames() {
    static const std::vector<const char*> names{"BgMusic"};
    return names;
}

const std::vector<AudioClipPtr>& Sounds::sounds() {
    return effectsPool().get();
}

// Any name other than "BgMusic", even an unknown one, is looked up in the effects and may wait for
// them. A second music clip would need this test widened as well as a new entry in musicNames().
AudioClipPtr Sounds::get(std::string_view name) {
    // Only the pool that can hold the name is made.
    AudioClipPtr clip = name == "BgMusic" ? findIn(musics(), name) : findIn(sounds(), name);
    if (!clip) Log::error("sounds: no clip named '" + std::string(name) + "'");
    return clip;
}

} // namespace spin
