// "BgMusic": a 32-second loop in A minor at 120 beats a minute, 16 bars in
// four sections so that it does not tire: a light opening (melody over soft
// drums), the melody again with full drums and a variation, a lifted middle
// with a running arpeggio and busier drums, and a turnaround over E major
// that leads back into the first bar.
//
// Made like a small sampler rather than a synthesiser: each distinct note
// (instrument, pitch, length) is rendered once and pasted wherever it
// plays, so the cost is the pasting, not the oscillators. Everything is
// pasted modulo the loop length, so tails and echoes that run past the last
// bar sound over the first one and the loop has no seam.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "content/audio/Sounds.h"
#include "platform/audio/Synth.h"

namespace spin {
namespace {
using namespace synth;
using Samples = std::vector<float>;

constexpr int kBars = 16;
constexpr int kBarFrames = AudioClip::sampleRate * 2; // 4 beats at 120 a minute
constexpr int kEighth = kBarFrames / 8;
constexpr int kSixteenth = kBarFrames / 16;
constexpr int kLoopFrames = kBars * kBarFrames;

enum class Chord { Am, F, C, G, Em, Dm, E };
struct ChordNotes {
    int pad[3]; // MIDI notes of the pad voicing
    int root;   // bass root
};
ChordNotes notesOf(Chord c) {
    switch (c) {
    case Chord::Am: return {{57, 60, 64}, 45};
    case Chord::F: return {{57, 60, 65}, 41};
    case Chord::C: return {{55, 60, 64}, 48};
    case Chord::G: return {{55, 59, 62}, 43};
    case Chord::Em: return {{55, 59, 64}, 40};
    case Chord::Dm: return {{57, 62, 65}, 50};
    case Chord::E: return {{56, 59, 64}, 40};
    }
    return {{57, 60, 64}, 45};
}

constexpr Chord kProgression[kBars] = {
    Chord::Am, Chord::F, Chord::C,  Chord::G,  Chord::Am, Chord::F, Chord::C, Chord::G,
    Chord::F,  Chord::G, Chord::Em, Chord::Am, Chord::Dm, Chord::F, Chord::G, Chord::E,
};

// A note in eighths within its bar.
struct Note {
    int step, length, midi;
};
struct BarNotes {
    int count;
    Note notes[8];
};
// The melody, bar by bar.
constexpr BarNotes kMelody[kBars] = {
    {6, {{0, 1, 69}, {1, 1, 72}, {2, 2, 76}, {4, 1, 74}, {5, 1, 72}, {6, 2, 76}}},
    {4, {{0, 3, 77}, {3, 1, 76}, {4, 2, 72}, {6, 2, 69}}},
    {5, {{0, 1, 67}, {1, 1, 72}, {2, 2, 76}, {4, 2, 79}, {6, 2, 76}}},
    {3, {{0, 3, 74}, {3, 1, 71}, {4, 3, 67}}},
    {6, {{0, 1, 69}, {1, 1, 72}, {2, 2, 76}, {4, 2, 81}, {6, 1, 79}, {7, 1, 76}}},
    {5, {{0, 2, 77}, {2, 2, 81}, {4, 1, 79}, {5, 1, 77}, {6, 2, 76}}},
    {5, {{0, 1, 76}, {1, 1, 79}, {2, 3, 84}, {5, 1, 83}, {6, 2, 79}}},
    {5, {{0, 2, 74}, {2, 2, 79}, {4, 2, 83}, {6, 1, 86}, {7, 1, 83}}},
    {3, {{0, 4, 84}, {4, 2, 81}, {6, 2, 77}}},
    {3, {{0, 4, 83}, {4, 2, 79}, {6, 2, 74}}},
    {4, {{0, 2, 76}, {2, 2, 79}, {4, 3, 83}, {7, 1, 81}}},
    {3, {{0, 6, 81}, {6, 1, 76}, {7, 1, 79}}},
    {5, {{0, 2, 77}, {2, 1, 81}, {3, 1, 77}, {4, 2, 74}, {6, 2, 77}}},
    {5, {{0, 2, 81}, {2, 1, 84}, {3, 1, 81}, {4, 2, 77}, {6, 2, 81}}},
    {5, {{0, 2, 79}, {2, 1, 83}, {3, 1, 86}, {4, 2, 83}, {6, 2, 79}}},
    {5, {{0, 2, 80}, {2, 2, 76}, {4, 2, 71}, {6, 1, 68}, {7, 1, 71}}},
};

// Bass lines in eighths; `midi` is the interval above the chord root.
constexpr BarNotes kBassLight = {4, {{0, 3, 0}, {3, 1, 0}, {4, 3, 0}, {7, 1, 7}}};
constexpr BarNotes kBassDrive = {
    8, {{0, 1, 0}, {1, 1, 0}, {2, 1, 12}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}, {6, 1, 12}, {7, 1, 7}}};
constexpr BarNotes kBassLift = {6, {{0, 2, 0}, {2, 1, 0}, {3, 1, 12}, {4, 2, 0}, {6, 1, 7}, {7, 1, 12}}};

enum class Drum { Kick, Snare, Hat, OpenHat, Crash };
// One bar of drums: a 16-bit step mask per drum (bit i = sixteenth i).
struct DrumBar {
    unsigned kick, snare, hat, openHat;
};
constexpr unsigned steps(std::initializer_list<int> on) {
    unsigned m = 0;
    for (int s : on) m |= 1u << s;
    return m;
}
constexpr DrumBar kDrumsLight{steps({0, 8}), 0, steps({0, 4, 8, 12}), 0};
constexpr DrumBar kDrumsLightFill{steps({0, 8}), steps({14, 15}), steps({0, 4, 8, 12}), 0};
constexpr DrumBar kDrumsMain{steps({0, 6, 8}), steps({4, 12}), steps({0, 2, 4, 6, 8, 10, 12}), steps({14})};
constexpr DrumBar kDrumsLift{steps({0, 3, 8, 10}), steps({4, 12}),
                             steps({0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 15}), steps({6, 14})};
constexpr DrumBar kDrumsFill{steps({0, 6, 8}), steps({4, 10, 12, 13, 14, 15}), steps({0, 2, 4, 6, 8}), 0};

const DrumBar& drumsOf(int bar) {
    if (bar < 3) return kDrumsLight;
    if (bar == 3) return kDrumsLightFill;
    if (bar == 7 || bar == 15) return kDrumsFill;
    if (bar >= 8 && bar < 12) return kDrumsLift;
    return kDrumsMain;
}
const BarNotes& bassOf(int bar) {
    if (bar < 4) return kBassLight;
    if (bar >= 8 && bar < 12) return kBassLift;
    return kBassDrive;
}

enum class Voice { Pad, Bass, Lead, Arp };

// Renders one note of an instrument.
Samples renderNote(Voice voice, int midi, int frames) {
    Samples s;
    const float hz = noteHz(static_cast<float>(midi));
    const float len = static_cast<float>(frames) / kRate;
    switch (voice) {
    case Voice::Pad: {
        addChorus(s,
                  {.hz = hz, .length = len, .env = {.attack = 0.15f, .decay = 0.8f, .sustain = 0.7f, .release = 0.45f}},
                  {{0.997f, 0.5f}, {1.003f, 0.5f}, {2.0f, 0.12f}});
        break;
    }
    case Voice::Bass:
        addHarmonics(
            s, {.hz = hz, .length = len, .env = {.attack = 0.004f, .decay = 0.2f, .sustain = 0.5f, .release = 0.04f}},
            {1, 0.45f, 0.22f, 0.08f});
        saturate(s, 1.5f);
        break;
    case Voice::Lead:
        addHarmonics(
            s, {.hz = hz, .length = len, .env = {.attack = 0.012f, .decay = 0.3f, .sustain = 0.55f, .release = 0.08f}},
            {1, 0.15f, 0.28f, 0, 0.1f});
        break;
    case Voice::Arp:
        addHarmonics(s, {.hz = hz, .length = len, .env = {.attack = 0.002f, .decay = 0.07f, .release = 0.02f}},
                     {1, 0.3f, 0, 0.08f});
        break;
    }
    s.resize(static_cast<std::size_t>(frames), 0.0f);
    return s;
}

Samples renderDrum(Drum d) {
    Samples s;
    switch (d) {
    case Drum::Kick:
        addPartial(s, {.hz = 130,
                       .length = 0.4f,
                       .env = {.attack = 0.001f, .decay = 0.16f, .release = 0.05f},
                       .endHz = 45,
                       .glide = 0.035f});
        addPartial(s, {.hz = 1100, .amp = 0.25f, .length = 0.015f, .env = {.attack = 0.0005f, .decay = 0.003f}});
        break;
    case Drum::Snare:
        addNoise(s, {.amp = 0.9f,
                     .length = 0.22f,
                     .env = {.attack = 0.001f, .decay = 0.06f},
                     .hz = 2000,
                     .damping = 1.5f,
                     .seed = 101});
        addPartial(s, {.hz = 190, .amp = 0.5f, .length = 0.15f, .env = {.attack = 0.001f, .decay = 0.04f}});
        addPartial(s, {.hz = 330, .amp = 0.2f, .length = 0.1f, .env = {.attack = 0.001f, .decay = 0.025f}});
        break;
    case Drum::Hat:
        addNoise(s, {.length = 0.06f,
                     .env = {.attack = 0.0005f, .decay = 0.012f},
                     .band = NoiseBand::High,
                     .hz = 6500,
                     .seed = 103});
        break;
    case Drum::OpenHat:
        addNoise(s, {.length = 0.3f,
                     .env = {.attack = 0.001f, .decay = 0.09f},
                     .band = NoiseBand::High,
                     .hz = 6000,
                     .seed = 107});
        break;
    case Drum::Crash:
        addNoise(s, {.length = 1.6f,
                     .env = {.attack = 0.002f, .decay = 0.5f},
                     .band = NoiseBand::High,
                     .hz = 4500,
                     .seed = 109});
        break;
    }
    return s;
}

// The stereo loop being built, kept as two planar channels so that pasting
// is contiguous adds (which the compiler vectorises); pasting wraps around
// the loop's end. take() interleaves in place.
class Loop {
public:
    Loop()
        : left_(static_cast<std::size_t>(kLoopFrames) * 2, 0.0f), right_(static_cast<std::size_t>(kLoopFrames), 0.0f) {}
    // Adds a mono note at frame `at`, `pan` from -1 (left) to 1 (right).
    void paste(const Samples& note, int at, float gain, float pan = 0) {
        add(left_.data(), note, at, gain * std::min(1.0f, 1.0f - pan));
        add(right_.data(), note, at, gain * std::min(1.0f, 1.0f + pan));
    }
    // The interleaved stereo loop, scaled by `gain`.
    Samples take(float gain) {
        // Backwards, frame i's writes (2i, 2i+1) never reach a left sample not yet read (< i).
        for (std::size_t i = kLoopFrames; i-- > 0;) {
            const float l = left_[i];
            left_[2 * i] = gain * l;
            left_[2 * i + 1] = gain * right_[i];
        }
        right_ = {};
        return std::move(left_);
    }

private:
    // Restrict: the compiler may vectorise only if it knows the two never overlap.
    // Blocks of four so that the compiler's block vectoriser turns each into one vector add.
    static void addScaled(float* __restrict out, const float* __restrict in, std::size_t n, float gain) {
        std::size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            out[i] += gain * in[i];
            out[i + 1] += gain * in[i + 1];
            out[i + 2] += gain * in[i + 2];
            out[i + 3] += gain * in[i + 3];
        }
        for (; i < n; ++i) out[i] += gain * in[i];
    }
    static void add(float* channel, const Samples& note, int at, float gain) {
        std::size_t start = static_cast<std::size_t>(at % kLoopFrames);
        std::size_t done = 0;
        while (done < note.size()) {
            const std::size_t n = std::min(note.size() - done, static_cast<std::size_t>(kLoopFrames) - start);
            addScaled(channel + start, note.data() + done, n, gain);
            done += n;
            start = 0;
        }
    }

    Samples left_; // twice the loop's length: take() interleaves into it
    Samples right_;
};

// Each distinct note once.
class NoteCache {
public:
    const Samples& note(Voice v, int midi, int frames) {
        auto key = std::make_tuple(v, midi, frames);
        auto it = notes_.find(key);
        if (it == notes_.end()) it = notes_.emplace(key, renderNote(v, midi, frames)).first;
        return it->second;
    }

private:
    std::map<std::tuple<Voice, int, int>, Samples> notes_;
};

void addDrums(Loop& t) {
    const Samples kick = renderDrum(Drum::Kick), snare = renderDrum(Drum::Snare), hat = renderDrum(Drum::Hat),
                  open = renderDrum(Drum::OpenHat), crash = renderDrum(Drum::Crash);
    for (int bar = 0; bar < kBars; ++bar) {
        const DrumBar& d = drumsOf(bar);
        const int at = bar * kBarFrames;
        for (int i = 0; i < 16; ++i) {
            const int when = at + i * kSixteenth;
            const unsigned bit = 1u << i;
            if (d.kick & bit) t.paste(kick, when, 0.9f);
            if (d.snare & bit) {
                const bool roll = d.snare != kDrumsMain.snare && i > 12; // fills grow louder
                t.paste(snare, when, roll ? 0.35f + 0.06f * static_cast<float>(i - 12) : 0.5f, -0.1f);
            }
            if (d.hat & bit) t.paste(hat, when, i % 4 == 0 ? 0.2f : 0.13f, 0.45f);
            if (d.openHat & bit) t.paste(open, when, 0.12f, 0.45f);
        }
    }
    t.paste(crash, 4 * kBarFrames, 0.2f, -0.5f);
    t.paste(crash, 8 * kBarFrames, 0.25f, -0.5f);
    t.paste(crash, 12 * kBarFrames, 0.2f, -0.5f);
}

void addHarmony(Loop& t, NoteCache& cache) {
    const int padFrames = kBarFrames + framesOf(0.45f); // overlaps the next chord through its release
    for (int bar = 0; bar < kBars; ++bar) {
        const ChordNotes chord = notesOf(kProgression[bar]);
        const int at = bar * kBarFrames;
        t.paste(cache.note(Voice::Pad, chord.pad[0], padFrames), at, 0.1f, -0.5f);
        t.paste(cache.note(Voice::Pad, chord.pad[1], padFrames), at, 0.1f, 0.5f);
        t.paste(cache.note(Voice::Pad, chord.pad[2], padFrames), at, 0.09f);
        const BarNotes& bass = bassOf(bar);
        for (int i = 0; i < bass.count; ++i) {
            const Note& n = bass.notes[i];
            t.paste(cache.note(Voice::Bass, chord.root + n.midi, n.length * kEighth), at + n.step * kEighth, 0.42f);
        }
        if (bar < 8) continue;
        // The middle and the turnaround get a running arpeggio an octave above the pad.
        const int arp[4] = {chord.pad[0] + 12, chord.pad[1] + 12, chord.pad[2] + 12, chord.pad[0] + 24};
        const int order[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 2, 1, 3};
        for (int i = 0; i < 16; ++i)
            t.paste(cache.note(Voice::Arp, arp[order[i]], framesOf(0.2f)), at + i * kSixteenth,
                    i % 4 == 0 ? 0.12f : 0.08f, -0.45f);
    }
}

// The melody, with a ping-pong echo every dotted eighth: each note is
// pasted again on alternating sides, quieter each time.
void addMelody(Loop& t, NoteCache& cache) {
    const int echo = 3 * kSixteenth;
    for (int bar = 0; bar < kBars; ++bar) {
        const BarNotes& m = kMelody[bar];
        for (int i = 0; i < m.count; ++i) {
            const Note& n = m.notes[i];
            // Notes ring a little past their written length, as a played line does.
            const Samples& note = cache.note(Voice::Lead, n.midi, n.length * kEighth + framesOf(0.06f));
            const int at = bar * kBarFrames + n.step * kEighth;
            t.paste(note, at, 0.3f);
            float gain = 0.1f;
            for (int tap = 1; tap <= 4; ++tap, gain *= 0.5f)
                t.paste(note, at + tap * echo, gain, tap % 2 ? -0.8f : 0.8f);
        }
    }
}
} // namespace

AudioClipPtr makeBgMusic() {
    Loop loop;
    NoteCache cache;
    addDrums(loop);
    addHarmony(loop, cache);
    addMelody(loop, cache);
    // Sets the loop's peak near 0.8 (the mix peaks at 1.91 before it) without
    // another pass over 12 MB; the sounds test checks the level.
    Samples out = loop.take(0.42f);
    return makeClip("BgMusic", 2, std::move(out));
}

} // namespace spin
