#pragma once
// The software mixer: a fixed table of voices summed into interleaved
// stereo at AudioClip::sampleRate.
//
// Two threads share the table: the frame loop starts, stops and re-gains
// voices, and the output (the SDL audio callback, or the frame loop itself
// for the silent sink and for tests) calls mix(). No lock is taken. Each
// slot has one owner at a time, handed over through its atomic state:
//   Free    -> Playing  by the frame loop, after it filled the slot (release);
//   Playing -> Done     by mix(), when the clip ran out or a stop faded out;
//   Done    -> Free     by the frame loop (reclaim), which drops the clip.
// So a clip is never freed on the audio thread, and mix() never sees a slot
// being filled. Stop requests, source volumes and group volumes are atomics
// read at each mix; gain changes glide over kRampFrames and a stop fades out
// over kStopFrames so that neither clicks.
//
// The master bus never reaches full scale, however many voices sound at once:
// a peak limiter with a soft knee bends levels above kLimitKnee toward
// kLimitCeiling (below 0 dBFS) and leaves everything under the knee untouched,
// so one sound plays as it was made. Music and effects are summed apart first:
// while the effects together peak above kDuckStart the music is lowered, by up
// to kDuckDepth, and comes back once the burst has passed.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace spin {

// Volume group a voice belongs to, under the master volume.
enum class AudioGroup : std::uint8_t { Music, Effects };

// Checked reference to one voice; reads as not playing once the slot was reused.
struct VoiceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0: no voice
    explicit operator bool() const { return generation != 0; }
};

// How a voice starts. Its gain is volume * scale * group volume * master.
struct VoiceStart {
    AudioGroup group = AudioGroup::Effects;
    float volume = 1; // the owning source's volume; setOwnerVolume changes it later
    float scale = 1;  // fixed part (a one-shot's volume scale)
    bool loop = false;
    std::uint64_t owner = 0; // who stops and re-gains the voice as a group (0: nobody)
    // A sound effect laid over a source's clip. It takes its group's volume
    // but is summed with the effects (it is not music that could be ducked).
    bool oneShot = false;
};

class Mixer {
public:
    static constexpr int kVoices = 64;
    static constexpr int kChannels = 2;
    static constexpr int kRampFrames = 240;       // 5 ms
    static constexpr int kStopFrames = 240;       // 5 ms
    static constexpr float kLimitKnee = 0.85f;    // bus level where the limiter starts to bend
    static constexpr float kLimitCeiling = 0.97f; // the output never goes beyond this (about -0.26 dBFS)
    static constexpr float kDuckStart = 0.8f;     // effects peak where the music starts to duck
    static constexpr float kDuckFull = 1.6f;      // effects peak where the ducking is deepest
    static constexpr float kDuckDepth = 0.5f;     // the music's gain falls by up to this (-6 dB)

    Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- frame loop side ---
    // Starts `clip`. An empty clip logs one line and returns no voice; so does a
    // full table (one line until a voice is free again).
    VoiceId start(AudioClipPtr clip, const VoiceStart& how);
    // Fades the voice out; it stops counting as playing at once.
    void stop(VoiceId id);
    void stopOwner(std::uint64_t owner);
    void stopAll();
    bool playing(VoiceId id) const;
    // True while any voice of `owner` plays (and was not stopped).
    bool ownerPlaying(std::uint64_t owner) const;
    void setOwnerVolume(std::uint64_t owner, float volume);
    void setVolume(AudioGroup group, float volume);
    float volume(AudioGroup group) const;
    void setMasterVolume(float volume);
    float masterVolume() const { return master_.load(std::memory_order_relaxed); }
    // Returns finished slots to the free list (and drops their clips). Cheap.
    void reclaim();
    // Drops every voice at once; only while nothing can call mix() concurrently.
    void clear();
    // Master, music and effects volumes back to 1.
    void resetVolumes();
    // Voices playing and not stopped.
    int activeVoices() const;
    // True while any voice still produces samples (a stopped one until its fade ends).
    bool sounding() const;

    // --- output side ---
    // Writes `frames` interleaved stereo frames to `out`: music (ducked under
    // bursts of effects) plus effects, through the limiter.
    void mix(float* out, int frames);
    // Moves every voice on by `frames` as mix() would (positions, glides,
    // fades, the end of a clip) without summing anything: the output nobody hears.
    void advance(long long frames);

private:
    enum State : std::uint8_t { Free, Playing, Done };
    struct Voice {
        std::atomic<std::uint8_t> state{Free};
        std::atomic<bool> stopRequested{false};
        std::atomic<float> volume{1};
        // Frame loop only.
        std::uint32_t generation = 0;
        std::uint64_t owner = 0;
        AudioClipPtr clip;
        // Set by the frame loop before publishing, then read by mix().
        const float* samples = nullptr;
        std::size_t frames = 0;
        int channels = 1;
        bool loop = false;
        AudioGroup group = AudioGroup::Effects;
        bool musicBus = false; // summed with the music (ducked) rather than the effects
        float scale = 1;
        // mix() only (initialised before publishing).
        std::size_t position = 0;
        float gain = 0;   // gain applied to the last frame
        float target = 0; // gain being glided to
        float step = 0;   // per-frame glide
        int rampLeft = 0;
        int fadeLeft = -1; // frames left of the stop fade; -1: not fading
    };

    // A peak follower: jumps up to every new peak, holds it a moment (longer
    // than a period of the lowest notes, so the gain does not ripple along the
    // wave), then lets go exponentially.
    struct PeakFollower {
        float level = 0;
        int hold = 0;
        float follow(float peak);
    };

    float groupGain(AudioGroup g) const;
    bool live(const Voice& v) const;
    static void mixVoice(Voice& v, float gainNow, float* out, int frames);
    static void advanceVoice(Voice& v, float gainNow, long long frames);
    // Ducks `music` under `effects`, sums them into `music` and limits the sum.
    void masterBus(float* music, const float* effects, int frames);

    static constexpr int kBusFrames = 256; // mix() works in pieces of this many frames

    std::array<Voice, kVoices> voices_;
    std::atomic<float> master_{1};
    std::atomic<float> music_{1};
    std::atomic<float> effects_{1};
    std::uint32_t nextGeneration_ = 1;
    bool fullLogged_ = false;
    // Output side only.
    std::array<float, kBusFrames * kChannels> effectsBus_{};
    PeakFollower effectsLevel_;
    PeakFollower busLevel_;
    float duck_ = 1; // the music's gain under the effects
};

} // namespace spin
