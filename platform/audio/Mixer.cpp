/*
 * Runs sounds from start to end through a fixed table of slots. start() fills a slot and publishes
 * it as Playing; mix() lets mixVoice() add such slots to a music or an effects sum, then
 * masterBus() ducks, joins and limits the two. Stops and volume changes only set atomics, which
 * the output side picks up at its next pass. advance() moves the same state without producing
 * samples, so advanceVoice() and mixVoice() must change together.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace spin {
namespace {
float nonNegative(float v) {
    // NaN fails the comparison as well and becomes 0. Values above 1 pass, so a scale may amplify.
    return v > 0 ? v : 0;
}
} // namespace

float Mixer::groupGain(AudioGroup g) const {
    const auto& group = g == AudioGroup::Music ? music_ : effects_;
    return group.load(std::memory_order_relaxed) * master_.load(std::memory_order_relaxed);
}

bool Mixer::live(const Voice& v) const {
    return v.state.load(std::memory_order_acquire) == Playing && !v.stopRequested.load(std::memory_order_relaxed);
}

VoiceId Mixer::start(AudioClipPtr clip, const VoiceStart& how) {
    // A clip without frames must not get into the table: mixVoice() reads a sample before it tests
    // for the end, and advanceVoice() takes the position modulo the frame count.
    if (!clip || clip->empty()) {
        Log::error(clip ? "audio: clip '" + clip->name() + "' has no samples; nothing plays"
                        : std::string("audio: no clip given; nothing plays"));
        return {};
    }
    Voice* slot = nullptr;
    std::uint32_t index = 0;
    for (std::uint32_t i = 0; i < kVoices && !slot; ++i) {
        Voice& v = voices_[i];
        std::uint8_t s = v.state.load(std::memory_order_acquire);
        // A finished slot is reused here directly, without waiting for the next reclaim(). The
        // acquire load pairs with the release store of Done, so the output side has finished with
        // the clip before it is dropped.
        if (s == Done) {
            v.clip.reset();
            v.state.store(Free, std::memory_order_relaxed);
            s = Free;
        }
        if (s == Free) {
            slot = &v;
            index = i;
        }
    }
    if (!slot) {
        if (!fullLogged_)
            Log::error("audio: all " + std::to_string(kVoices) + " voices busy; '" + clip->name() +
                       "' and later sounds are dropped until one ends");
        fullLogged_ = true;
        return {};
    }
    Voice& v = *slot;
    v.generation = nextGeneration_++;
    // Generation 0 means no voice, so the counter skips it when it wraps.
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    v.owner = how.owner;
    // The raw pointer stays valid because the slot holds the clip until it is reclaimed. These
    // reads must come before the move below, which empties `clip`.
    v.samples = clip->samples().data();
    v.frames = clip->frames();
    v.channels = clip->channels();
    v.clip = std::move(clip);
    v.loop = how.loop;
    v.group = how.group;
    // A one-shot in the Music group still gets the music volume through groupGain(), but lands in
    // the effects sum.
    v.musicBus = how.group == AudioGroup::Music && !how.oneShot;
    v.scale = nonNegative(how.scale);
    v.volume.store(nonNegative(how.volume), std::memory_order_relaxed);
    // A stop can be requested just as the voice finishes; left set, it would fade out the slot's
    // next sound.
    v.stopRequested.store(false, std::memory_order_relaxed);
    v.position = 0;
    // Gain and target start equal, so the clip's attack is not softened by a glide. Volume 0.5,
    // scale 0.8 and group gain 1 give 0.4 from the first frame.
    v.gain = v.target = nonNegative(how.volume) * v.scale * groupGain(how.group);
    v.step = 0;
    v.rampLeft = 0;
    v.fadeLeft = -1;
    v.state.store(Playing, std::memory_order_release); // publishes every field above
    return {index, v.generation};
}

void Mixer::stop(VoiceId id) {
    if (!id || id.index >= kVoices) return;
    Voice& v = voices_[id.index];
    // A stale id whose slot was reused has another generation and must not stop the new voice.
    if (v.generation == id.generation) v.stopRequested.store(true, std::memory_order_relaxed);
}

void Mixer::stopOwner(std::uint64_t owner) {
    if (owner == 0) return;
    for (Voice& v : voices_)
        if (v.owner == owner && v.state.load(std::memory_order_acquire) == Playing)
            v.stopRequested.store(true, std::memory_order_relaxed);
}

void Mixer::stopAll() {
    for (Voice& v : voices_)
        if (v.state.load(std::memory_order_acquire) == Playing) v.stopRequested.store(true, std::memory_order_relaxed);
}

bool Mixer::playing(VoiceId id) const {
    if (!id || id.index >= kVoices) return false;
    const Voice& v = voices_[id.index];
    return v.generation == id.generation && live(v);
}

bool Mixer::ownerPlaying(std::uint64_t owner) const {
    if (owner == 0) return false;
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.owner == owner && live(v); });
}

void Mixer::setOwnerVolume(std::uint64_t owner, float volume) {
    if (owner == 0) return;
    // Finished slots may be written too; start() sets the volume again before reuse.
    for (Voice& v : voices_)
        if (v.owner == owner) v.volume.store(nonNegative(volume), std::memory_order_relaxed);
}

void Mixer::setVolume(AudioGroup group, float volume) {
    (group == AudioGroup::Music ? music_ : effects_).store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

float Mixer::volume(AudioGroup group) const {
    return (group == AudioGroup::Music ? music_ : effects_).load(std::memory_order_relaxed);
}

void Mixer::setMasterVolume(float volume) {
    master_.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

void Mixer::reclaim() {
    for (Voice& v : voices_) {
        if (v.state.load(std::memory_order_acquire) != Done) continue;
        v.clip.reset();
        v.state.store(Free, std::memory_order_relaxed);
    }
    if (activeVoices() < kVoices) fullLogged_ = false;
}

void Mixer::clear() {
    for (Voice& v : voices_) {
        v.clip.reset();
        v.owner = 0;
        v.stopRequested.store(false, std::memory_order_relaxed);
        // The slots are freed whatever their state, without a fade, so a concurrent mix() could
        // still be reading samples whose clip was just dropped.
        v.state.store(Free, std::memory_order_release);
    }
    fullLogged_ = false;
    effectsLevel_ = {};
    busLevel_ = {};
    duck_ = 1;
}

void Mixer::resetVolumes() {
    master_.store(1, std::memory_order_relaxed);
    music_.store(1, std::memory_order_relaxed);
    effects_.store(1, std::memory_order_relaxed);
}

int Mixer::activeVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return live(v); }));
}

bool Mixer::sounding() const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [](const Voice& v) { return v.state.load(std::memory_order_acquire) == Playing; });
}

void Mixer::mix(float* out, int frames) {
    // Works in pieces that fit effectsBus_: a request for 600 frames runs as 256, 256 and 88.
    for (int done = 0; done < frames; done += kBusFrames) {
        const int n = std::min(kBusFrames, frames - done);
        // The output buffer itself serves as the music sum, so it must be zeroed before voices are
        // added.
        float* music = out + static_cast<std::size_t>(done) * kChannels;
        std::fill(music, music + n * kChannels, 0.0f);
        std::fill(effectsBus_.begin(), effectsBus_.begin() + n * kChannels, 0.0f);
        for (Voice& v : voices_) {
            if (v.state.load(std::memory_order_acquire) != Playing) continue;
            mixVoice(v, groupGain(v.group), v.musicBus ? music : effectsBus_.data(), n);
        }
        masterBus(music, effectsBus_.data(), n);
    }
}

float Mixer::PeakFollower::follow(float peak) {
    constexpr int holdFrames = AudioClip::sampleRate / 40;                         // 25 ms, a period of 40 Hz
    static const float release = std::exp(-1.0f / (0.2f * AudioClip::sampleRate)); // 1/e in 0.2 s
    if (peak >= level) {
        level = peak;
        hold = holdFrames;
    } else if (hold > 0) {
        // Called once per frame, so the hold counts down in frames: 1200 of them at 48000 Hz. A
        // peak equal to the level renews it.
        --hold;
    } else {
        level = std::max(peak, level * release);
    }
    return level;
}

void Mixer::masterBus(float* music, const float* effects, int frames) {
    static const float duckDown = 1 - std::exp(-1.0f / (0.01f * AudioClip::sampleRate)); // 10 ms
    static const float duckUp = 1 - std::exp(-1.0f / (0.4f * AudioClip::sampleRate));    // 0.4 s
    constexpr float bend = kLimitCeiling - kLimitKnee;
    for (int i = 0; i < frames; ++i) {
        float* frame = music + i * kChannels;
        const float* fx = effects + i * kChannels;
        const float fxPeak = effectsLevel_.follow(std::max(std::abs(fx[0]), std::abs(fx[1])));
        // Effects peaking at 1.2 are halfway between 0.8 and 1.6, so over is 0.5 and the music
        // heads for a gain of 0.75.
        const float over = std::clamp((fxPeak - kDuckStart) / (kDuckFull - kDuckStart), 0.0f, 1.0f);
        const float duckTarget = 1 - kDuckDepth * over;
        // Falls quickly and recovers slowly, moving a fixed share of the remaining distance per
        // frame.
        duck_ += (duckTarget - duck_) * (duckTarget < duck_ ? duckDown : duckUp);
        const float l = frame[0] * duck_ + fx[0];
        const float r = frame[1] * duck_ + fx[1];
        // The follower never sits below this frame's peak, and the knee keeps
        // what it passes under the ceiling, so neither side can reach it.
        const float level = busLevel_.follow(std::max(std::abs(l), std::abs(r)));
        // One gain for both sides keeps the stereo balance. A level of 1.2 is bent to about 0.969,
        // a gain of about 0.81; at the knee the curve meets gain 1 without a jump.
        const float gain =
            level <= kLimitKnee ? 1.0f : (kLimitKnee + bend * std::tanh((level - kLimitKnee) / bend)) / level;
        frame[0] = l * gain;
        frame[1] = r * gain;
    }
}

void Mixer::mixVoice(Voice& v, float groupGainNow, float* out, int frames) {
    const float target = v.volume.load(std::memory_order_relaxed) * v.scale * groupGainNow;
    // A change during a glide starts a new full-length one from the gain reached so far, so there
    // is no step. From 1 to 0.5 it moves by about -0.0021 a frame.
    if (target != v.target) {
        v.target = target;
        v.rampLeft = kRampFrames;
        v.step = (target - v.gain) / kRampFrames;
    }
    // Only a voice not yet fading begins a fade; otherwise the request, which stays set, would
    // restart it at every pass.
    if (v.fadeLeft < 0 && v.stopRequested.load(std::memory_order_relaxed)) v.fadeLeft = kStopFrames;
    bool finished = false;
    for (int i = 0; i < frames && !finished; ++i) {
        // The last step takes the target itself, so rounding in the summed steps does not remain.
        if (v.rampLeft > 0) v.gain = --v.rampLeft == 0 ? v.target : v.gain + v.step;
        float g = v.gain;
        if (v.fadeLeft >= 0) {
            // The fade runs from 240/240 on its first frame to 1/240 on its last, on top of any
            // glide.
            g *= static_cast<float>(v.fadeLeft) / kStopFrames;
            if (--v.fadeLeft <= 0) finished = true;
        }
        const float* s = v.samples + v.position * static_cast<std::size_t>(v.channels);
        out[2 * i] += s[0] * g;
        // For mono this index is 0, so both sides get the same sample; for stereo it is the right
        // one.
        out[2 * i + 1] += s[v.channels - 1] * g;
        if (++v.position >= v.frames) {
            if (v.loop)
                v.position = 0;
            else
                finished = true;
        }
    }
    if (finished) v.state.store(Done, std::memory_order_release);
}

void Mixer::advance(long long frames) {
    if (frames <= 0) return;
    for (Voice& v : voices_) {
        if (v.state.load(std::memory_order_acquire) != Playing) continue;
        advanceVoice(v, groupGain(v.group), frames);
    }
}

// mixVoice's bookkeeping over `frames` at once: the voice ends at the first of
// its fade's end and its clip's end, as it would frame by frame.
void Mixer::advanceVoice(Voice& v, float groupGainNow, long long frames) {
    const float target = v.volume.load(std::memory_order_relaxed) * v.scale * groupGainNow;
    if (target != v.target) {
        v.target = target;
        v.rampLeft = kRampFrames;
        v.step = (target - v.gain) / kRampFrames;
    }
    if (v.fadeLeft < 0 && v.stopRequested.load(std::memory_order_relaxed)) v.fadeLeft = kStopFrames;
    long long run = frames;
    bool finished = false;
    // The fade is tested first and the clip's end may then shorten the run further: with 240 fade
    // frames but 100 clip frames left, the voice ends after 100.
    if (v.fadeLeft >= 0 && std::max(v.fadeLeft, 1) <= run) {
        run = std::max(v.fadeLeft, 1);
        finished = true;
    }
    const long long toEnd = static_cast<long long>(v.frames - v.position);
    if (!v.loop && toEnd <= run) {
        run = toEnd;
        finished = true;
    }
    if (v.rampLeft > 0) {
        // The glide covers only the frames actually run: with 240 left and 60 run, the gain moves
        // by 60 steps and 180 remain.
        const long long ramp = std::min<long long>(v.rampLeft, run);
        v.rampLeft -= static_cast<int>(ramp);
        v.gain = v.rampLeft == 0 ? v.target : v.gain + v.step * static_cast<float>(ramp);
    }
    if (v.fadeLeft >= 0) v.fadeLeft = static_cast<int>(std::max<long long>(v.fadeLeft - run, 0));
    // A loop may wrap several times in one call: position 900 plus 2300 frames in a clip of 1000
    // lands on 200.
    v.position =
        v.loop ? static_cast<std::size_t>((static_cast<long long>(v.position) + run) % static_cast<long long>(v.frames))
               : v.position + static_cast<std::size_t>(run);
    if (finished) v.state.store(Done, std::memory_order_release);
}

} // namespace spin
