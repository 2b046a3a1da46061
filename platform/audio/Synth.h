#pragma once
// Small building blocks for making sounds in code: table sine, decaying
// partials with pitch glides, filtered noise bursts, and level helpers.
// Everything is deterministic (noise has an explicit seed), mono, and at
// AudioClip::sampleRate. Costs are a few nanoseconds per rendered sample.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace spin::synth {

inline constexpr float kRate = static_cast<float>(AudioClip::sampleRate);

// Frames in `seconds` (rounded, never negative).
int framesOf(float seconds);
// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float noteHz(float note);

// Loudness over a note: a linear attack, then an exponential fall from 1
// toward `sustain` (falling by 1/e every `decay` seconds), and a linear
// release over the note's last `release` seconds.
struct Envelope {
    float attack = 0.002f;
    float decay = 0.2f;
    float sustain = 0;
    float release = 0.005f;
};

// A sine partial. Its pitch starts at `hz` and glides toward `endHz` (when
// set), covering 1 - 1/e of the way every `glide` seconds.
struct Partial {
    float hz = 440;
    float amp = 1;
    float length = 0.2f; // seconds, release included
    float delay = 0;     // seconds from the start of the buffer
    Envelope env;
    float endHz = 0; // 0: steady pitch
    float glide = 0.1f;
};
// Adds the partial into `out`, growing it if the partial runs past its end.
void addPartial(std::vector<float>& out, const Partial& p);
// Adds one partial per entry of `harmonics` (amplitude of harmonic 1, 2, 3 ...).
void addHarmonics(std::vector<float>& out, const Partial& base, std::initializer_list<float> harmonics);

// A component of a chorus: frequency ratio to the base pitch and amplitude.
struct Detuned {
    float ratio;
    float amp;
};
// Adds components at any frequency ratios (detuned copies, inharmonic
// partials) under one envelope; cheaper than one partial each.
void addChorus(std::vector<float>& out, const Partial& base, std::initializer_list<Detuned> parts);

enum class NoiseBand : std::uint8_t { Low, Band, High };

// White noise through a state-variable filter whose centre can sweep.
struct NoiseBurst {
    float amp = 1;
    float length = 0.2f;
    float delay = 0;
    Envelope env;
    NoiseBand band = NoiseBand::Band;
    float hz = 1000;   // filter centre or cutoff (kept under 7 kHz, where the filter is stable)
    float endHz = 0;   // 0: no sweep; otherwise reached exponentially at the end of the burst
    float damping = 1; // 1/Q: lower rings more
    std::uint32_t seed = 1;
};
void addNoise(std::vector<float>& out, const NoiseBurst& n);

// Largest absolute sample.
float peak(const std::vector<float>& samples);
// Scales so that the peak is `target` (silence stays silence).
void normalize(std::vector<float>& samples, float target);
// Linear fade in and out over `seconds` at both ends (no click at start or stop).
void fadeEdges(std::vector<float>& samples, int channels, float seconds);
// Soft saturation, tanh-like: gentle compression of peaks.
void saturate(std::vector<float>& samples, float drive);

} // namespace spin::synth
