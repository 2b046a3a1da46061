#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace spin::synth {
namespace {
constexpr int kTableBits = 14;
constexpr int kTable = 1 << kTableBits; // 64 KB of floats: nearest entry is within 2e-4 (-74 dB)

const std::array<float, kTable>& sineTable() {
    static const std::array<float, kTable> table = [] {
        std::array<float, kTable> t{};
        for (int i = 0; i < kTable; ++i)
            t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kTable));
        return t;
    }();
    return table;
}

// The envelope in closed form, at frame `i` of a note of `frames` frames.
// Renderers evaluate it every kEnvBlock frames and interpolate between:
// the exponential costs little that way and no change is faster than a block.
constexpr int kEnvBlock = 16;

struct EnvelopeShape {
    float attackFrames, releaseFrames, releaseStart, sustain, perFrame; // perFrame: decay exponent per frame

    EnvelopeShape(const Envelope& e, int frames)
        : attackFrames(static_cast<float>(std::max(1, framesOf(e.attack)))),
          releaseFrames(static_cast<float>(std::max(1, framesOf(e.release)))),
          releaseStart(static_cast<float>(frames) - releaseFrames), sustain(e.sustain),
          perFrame(e.decay > 0 ? -1.0f / (e.decay * kRate) : -1e9f) {}

    float at(float i) const {
        float a = i < attackFrames
                      ? i / attackFrames
                      : sustain + (1 - sustain) * std::exp(std::max(-80.0f, (i - attackFrames) * perFrame));
        if (i > releaseStart) a *= std::max(0.0f, (releaseStart + releaseFrames - i) / releaseFrames);
        return a;
    }
};

// Steps the envelope frame by frame, exactly at block edges, linear inside.
class EnvelopeRun {
public:
    EnvelopeRun(const Envelope& e, int frames) : shape_(e, frames) { load(); }
    float next() {
        const float a = value_;
        value_ += slope_;
        if (++i_ % kEnvBlock == 0) load();
        return a;
    }

private:
    void load() {
        value_ = shape_.at(static_cast<float>(i_));
        slope_ = (shape_.at(static_cast<float>(i_ + kEnvBlock)) - value_) / kEnvBlock;
    }
    EnvelopeShape shape_;
    int i_ = 0;
    float value_ = 0, slope_ = 0;
};

// Phase as a 32-bit fraction of a turn: it wraps by itself, so the running
// phase costs one integer add a sample.
constexpr double kPhasePerHz = 4294967296.0 / AudioClip::sampleRate;
std::uint32_t phaseStep(float hz) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(hz * kPhasePerHz));
}

// The nearest table entry (rounded, so the error is half a step).
float sineAt(const float* table, std::uint32_t phase) {
    return table[(phase + (1u << (31 - kTableBits))) >> (32 - kTableBits)];
}

// Makes room for `frames` frames from `start`; returns the first one.
float* span(std::vector<float>& out, int start, int frames) {
    const std::size_t end = static_cast<std::size_t>(start + frames);
    if (out.size() < end) out.resize(end, 0.0f);
    return out.data() + start;
}

std::uint32_t xorshift(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}
} // namespace

int framesOf(float seconds) {
    return seconds > 0 ? static_cast<int>(std::lround(seconds * kRate)) : 0;
}

float noteHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

namespace {
struct Component {
    float ratio; // frequency as a multiple of the base pitch
    float amp;
};

// Renders several sine components of one note in one pass, under one
// envelope; each keeps its own 32-bit phase, which wraps for free.
void render(std::vector<float>& out, const Partial& base, const Component* parts, int count) {
    constexpr int kMax = 8;
    const int frames = framesOf(base.length);
    if (frames <= 0 || base.hz <= 0 || count <= 0 || count > kMax) return;
    float* o = span(out, framesOf(base.delay), frames);
    const float* table = sineTable().data();
    EnvelopeRun env(base.env, frames);
    std::uint32_t phase[kMax] = {}, step[kMax];
    float amp[kMax];
    for (int c = 0; c < count; ++c) {
        step[c] = phaseStep(base.hz * parts[c].ratio);
        amp[c] = parts[c].amp;
    }
    const bool glides = base.endHz > 0 && base.glide > 0;
    const float approach = glides ? std::exp(-1.0f / (base.glide * kRate)) : 1.0f;
    float offset = glides ? base.hz - base.endHz : 0.0f; // distance from the glide's end pitch
    for (int i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < count; ++c) {
            sum += amp[c] * sineAt(table, phase[c]);
            phase[c] += step[c];
        }
        o[i] += env.next() * sum;
        if (glides) {
            offset *= approach;
            for (int c = 0; c < count; ++c) step[c] = phaseStep((base.endHz + offset) * parts[c].ratio);
        }
    }
}
} // namespace

void addPartial(std::vector<float>& out, const Partial& p) {
    const Component one{1, p.amp};
    render(out, p, &one, 1);
}

void addHarmonics(std::vector<float>& out, const Partial& base, std::initializer_list<float> harmonics) {
    Component list[8];
    int count = 0;
    float n = 0;
    for (float amp : harmonics) {
        ++n;
        const float top = std::max(base.hz, base.endHz) * n;
        if (count == 8 || amp == 0 || top >= kRate * 0.45f) continue; // nothing above the audible band
        list[count++] = {n, amp * base.amp};
    }
    render(out, base, list, count);
}

void addChorus(std::vector<float>& out, const Partial& base, std::initializer_list<Detuned> parts) {
    Component list[8];
    int count = 0;
    for (const Detuned& d : parts)
        if (count < 8 && base.hz * d.ratio < kRate * 0.45f) list[count++] = {d.ratio, d.amp * base.amp};
    render(out, base, list, count);
}

void addNoise(std::vector<float>& out, const NoiseBurst& n) {
    const int frames = framesOf(n.length);
    if (frames <= 0) return;
    float* o = span(out, framesOf(n.delay), frames);
    EnvelopeRun env(n.env, frames);
    const float maxHz = 7000;
    float hz = std::clamp(n.hz, 20.0f, maxHz);
    const float endHz = n.endHz > 0 ? std::clamp(n.endHz, 20.0f, maxHz) : hz;
    const float sweep = std::pow(endHz / hz, 1.0f / static_cast<float>(frames));
    std::uint32_t seed = n.seed ? n.seed : 1;
    float low = 0, bandOut = 0;
    const float* table = sineTable().data();
    for (int i = 0; i < frames; ++i) {
        const float x = static_cast<float>(static_cast<std::int32_t>(xorshift(seed))) * (1.0f / 2147483648.0f);
        const float f = 2.0f * sineAt(table, phaseStep(hz * 0.5f)); // 2 sin(pi fc / fs)
        low += f * bandOut;
        const float high = x - low - n.damping * bandOut;
        bandOut += f * high;
        const float y = n.band == NoiseBand::Low ? low : n.band == NoiseBand::High ? high : bandOut;
        o[i] += n.amp * env.next() * y;
        hz *= sweep;
    }
}

float peak(const std::vector<float>& samples) {
    float p = 0;
    for (float s : samples) p = std::max(p, std::abs(s));
    return p;
}

void normalize(std::vector<float>& samples, float target) {
    const float p = peak(samples);
    if (p <= 0) return;
    const float k = target / p;
    for (float& s : samples) s *= k;
}

void fadeEdges(std::vector<float>& samples, int channels, float seconds) {
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    const std::size_t n = std::min(frames / 2, static_cast<std::size_t>(framesOf(seconds)));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        for (int c = 0; c < channels; ++c) {
            samples[i * channels + c] *= g;
            samples[(frames - 1 - i) * channels + c] *= g;
        }
    }
}

namespace {
// tanh to within 2% for |x| < 3 and exactly 1 beyond: a Pade form, much cheaper than std::tanh.
float softClip(float x) {
    x = std::clamp(x, -3.0f, 3.0f);
    const float x2 = x * x;
    return x * (27 + x2) / (27 + 9 * x2);
}
} // namespace

void saturate(std::vector<float>& samples, float drive) {
    if (drive <= 0) return;
    const float norm = 1.0f / softClip(drive);
    for (float& s : samples) s = softClip(s * drive) * norm;
}

} // namespace spin::synth
