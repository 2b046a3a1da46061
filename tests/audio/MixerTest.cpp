#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "AudioTestClips.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"

using namespace spin;
using namespace spin::test;

// makeClip answers bad data with an empty clip instead of null: three channels are refused, and
// five samples in a stereo clip leave half a frame. start then turns the empty clips away with a
// false id.
TEST(Mixer, BadClipsLogOneLineEachAndPlayNothing) {
    LogCapture log;
    Log::setQuiet(true);
    AudioClipPtr threeChannels = makeClip("three", 3, std::vector<float>(30, 0.5f));
    AudioClipPtr halfFrame = makeClip("odd", 2, std::vector<float>(5, 0.5f));
    Mixer m;
    EXPECT_FALSE(m.start(threeChannels, {}));
    EXPECT_FALSE(m.start(halfFrame, {}));
    EXPECT_FALSE(m.start(nullptr, {}));
    Log::setQuiet(false);
    EXPECT_TRUE(threeChannels->empty());
    EXPECT_TRUE(halfFrame->empty());
    EXPECT_EQ(log.count("'three': 3 channels"), 1);
    EXPECT_EQ(log.count("'odd': 5 samples"), 1);
    // One line for each of the two emptied clips when start refuses it. The null pointer has its
    // own message, so the count is 2 and not 3.
    EXPECT_EQ(log.count("has no samples"), 2);
    EXPECT_EQ(log.count("no clip given"), 1);
    EXPECT_FALSE(m.sounding());
}

namespace {
struct SumCase {
    float a, b, expected;
};

// `seconds` of a mono sine at `hz`, starting at phase 0.
AudioClipPtr sineClip(float amplitude, float hz, float seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * AudioClip::sampleRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / AudioClip::sampleRate);
    return makeClip("sine", 1, std::move(s));
}

// Mixes `frames` frames in pieces the size the sound device asks for.
std::vector<float> mixFrames(Mixer& m, int frames) {
    auto out = stereoBuffer(frames);
    for (int done = 0; done < frames; done += 512) m.mix(out.data() + 2 * done, std::min(512, frames - done));
    return out;
}

float peakOf(const std::vector<float>& out, int fromFrame, int toFrame) {
    float peak = 0;
    for (int i = 2 * fromFrame; i < 2 * toFrame; ++i) peak = std::max(peak, std::abs(out[static_cast<std::size_t>(i)]));
    return peak;
}

double rmsOf(const float* s, std::size_t n, std::size_t stride) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += static_cast<double>(s[i * stride]) * s[i * stride];
    return std::sqrt(sum / static_cast<double>(n));
}

constexpr int kRate = AudioClip::sampleRate;
} // namespace

TEST(Mixer, SumsUnderTheKneeAreExactAndLouderOnesBendBelowFullScale) {
    for (SumCase c : {SumCase{0.25f, 0.5f, 0.75f}, SumCase{0.9f, -0.4f, 0.5f}, SumCase{0.5f, 0.3f, 0.8f}}) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b);
        Mixer m;
        m.start(constantClip(c.a, 64), {});
        m.start(constantClip(c.b, 64), {});
        auto out = stereoBuffer(32);
        m.mix(out.data(), 32);
        for (float s : out) EXPECT_FLOAT_EQ(s, c.expected);
    }
    for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        Mixer m;
        m.start(constantClip(0.7f * sign, 64), {});
        m.start(constantClip(0.6f * sign, 64), {});
        auto out = stereoBuffer(32);
        m.mix(out.data(), 32);
        const auto [low, high] = std::minmax_element(out.begin(), out.end());
        EXPECT_GT(std::min(*low * sign, *high * sign), Mixer::kLimitKnee) << "louder than either alone";
        EXPECT_LE(std::max(*low * sign, *high * sign), Mixer::kLimitCeiling);
    }
}

// Every voice of the table at full gain, all in phase and started in the same
// frame: the sum is 64 times full scale, and the output still stays below it.
TEST(Mixer, SixtyFourFullGainVoicesStartedTogetherNeverReachFullScale) {
    std::vector<float> square(kRate / 2);
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 60) % 2 ? -1.0f : 1.0f;
    const std::pair<const char*, AudioClipPtr> clips[] = {
        {"full-scale sine", sineClip(1.0f, 440, 0.5f)},
        {"full-scale square", makeClip("square", 1, std::move(square))},
    };
    for (const auto& [what, clip] : clips) {
        SCOPED_TRACE(what);
        Mixer m;
        for (int i = 0; i < Mixer::kVoices; ++i) ASSERT_TRUE(m.start(clip, {}));
        const auto out = mixFrames(m, kRate); // the burst and the half second after it
        int atFullScale = 0;
        for (float s : out) {
            ASSERT_TRUE(std::isfinite(s));
            atFullScale += std::abs(s) >= 0.999f ? 1 : 0;
        }
        EXPECT_EQ(atFullScale, 0);
        EXPECT_GT(peakOf(out, 0, kRate / 2), 0.9f) << "the burst is loud, not muted";
        EXPECT_EQ(peakOf(out, kRate / 2 + 10, kRate), 0.0f) << "and silence after it";
    }
}

// One voice alone keeps its loudness: the limiter only bends what is near full scale.
TEST(Mixer, ASingleVoiceKeepsItsLoudnessWithinOneDecibel) {
    const std::pair<const char*, AudioClipPtr> clips[] = {
        {"full-scale sine", sineClip(1.0f, 440, 1.0f)},
        {"full-scale bass", sineClip(1.0f, 55, 1.0f)},
        {"sine at half scale", sineClip(0.5f, 440, 1.0f)},
    };
    for (AudioGroup group : {AudioGroup::Effects, AudioGroup::Music}) {
        for (const auto& [what, clip] : clips) {
            SCOPED_TRACE(testing::Message() << what << (group == AudioGroup::Music ? " as music" : " as an effect"));
            Mixer m;
            m.start(clip, {.group = group});
            const auto out = mixFrames(m, kRate);
            const double made = rmsOf(clip->samples().data(), clip->frames(), 1);
            const double heard = rmsOf(out.data(), static_cast<std::size_t>(kRate), 2);
            EXPECT_LT(std::abs(20 * std::log10(heard / made)), 1.0);
            EXPECT_NEAR(rmsOf(out.data() + 1, static_cast<std::size_t>(kRate), 2), heard, 1e-6) << "both sides alike";
        }
    }
}

namespace {
struct DuckCase {
    const char* what;
    int voices;          // effects in the burst, in phase
    bool oneShotOnMusic; // the burst plays as one-shots on a music source
    bool ducks;
};
} // namespace

// The music (a looping 0.5 sine) under a 0.1 s burst: several effects at once
// lower it, and it is back at its level two seconds later; one effect alone,
// below the ducking threshold, leaves it as it is.
TEST(Mixer, TheMusicDucksUnderABurstOfEffectsAndComesBack) {
    const DuckCase cases[] = {
        {"four effects", 4, false, true},
        {"four one-shots on a music source", 4, true, true},
        {"one effect", 1, false, false},
    };
    const int burst = kRate / 10;
    for (const DuckCase& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer m;
        m.start(sineClip(0.5f, 200, 1.0f), {.group = AudioGroup::Music, .loop = true});
        const auto before = mixFrames(m, kRate / 4);
        EXPECT_NEAR(peakOf(before, 0, kRate / 4), 0.5f, 0.001f) << "the music alone plays as made";
        const AudioClipPtr hit = sineClip(0.5f, 600, 0.1f);
        for (int i = 0; i < c.voices; ++i)
            m.start(hit, {.group = c.oneShotOnMusic ? AudioGroup::Music : AudioGroup::Effects, .oneShot = true});
        const auto after = mixFrames(m, 2 * kRate + burst);
        EXPECT_LT(peakOf(after, 0, burst), Mixer::kLimitCeiling + 1e-6f);
        const float justAfter = peakOf(after, burst + kRate / 50, burst + kRate / 10); // the music alone again
        if (c.ducks)
            EXPECT_LT(justAfter, 0.4f);
        else
            EXPECT_NEAR(justAfter, 0.5f, 0.001f);
        EXPECT_NEAR(peakOf(after, 2 * kRate, 2 * kRate + burst), 0.5f, 0.005f) << "back at its level";
    }
}

TEST(Mixer, MonoFeedsBothSidesAndStereoKeepsThem) {
    Mixer m;
    m.start(makeClip("lr", 2, {0.3f, -0.2f, 0.3f, -0.2f}), {});
    m.start(monoClip({0.1f, 0.1f}), {});
    auto out = stereoBuffer(2);
    m.mix(out.data(), 2);
    // Left is 0.3 + 0.1 and right is -0.2 + 0.1. Unequal sides would expose swapped channels or a
    // stereo clip folded to mono.
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    EXPECT_FLOAT_EQ(out[1], -0.1f);
    EXPECT_FLOAT_EQ(out[2], 0.4f);
    EXPECT_FLOAT_EQ(out[3], -0.1f);
}

TEST(Mixer, LoopWrapsWithoutGapAndAOneShotEndsOnItsLastFrame) {
    Mixer m;
    VoiceId looped = m.start(monoClip({0.1f, 0.2f, 0.3f}), {.loop = true});
    VoiceId once = m.start(monoClip({0.5f, 0.5f}), {});
    auto out = stereoBuffer(7);
    m.mix(out.data(), 7);
    // The loop gives 0.1, 0.2, 0.3 and starts over at frame 3. The one-shot adds 0.5 to frames 0
    // and 1 only, hence 0.6 and 0.7 and then the bare loop.
    const float expected[] = {0.6f, 0.7f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << "frame " << i;
    EXPECT_TRUE(m.playing(looped));
    // The mix that plays the last frame already ends the voice; no reclaim is needed for playing
    // to turn false.
    EXPECT_FALSE(m.playing(once));
}

namespace {
struct GainCase {
    const char* what;
    AudioGroup group;
    float sourceVolume, scale, music, effects, master, expected;
};
} // namespace

// The last row multiplies out to 0.5 x 0.8 x 0.5 x 0.5 = 0.1, so the 0.8 clip is heard at 0.08.
// The two "ignore" rows set the other group's volume to 0, which would silence the voice if the
// groups were mixed up.
TEST(Mixer, GainIsVolumeTimesScaleTimesGroupTimesMaster) {
    const GainCase cases[] = {
        {"half volume", AudioGroup::Effects, 0.5f, 1, 1, 1, 1, 0.5f},
        {"volume scale", AudioGroup::Effects, 1, 0.5f, 1, 1, 1, 0.5f},
        {"volume and scale", AudioGroup::Effects, 0.5f, 0.5f, 1, 1, 1, 0.25f},
        {"music group", AudioGroup::Music, 1, 1, 0.5f, 1, 1, 0.5f},
        {"effects ignore music volume", AudioGroup::Effects, 1, 1, 0, 1, 1, 1},
        {"music ignores effects volume", AudioGroup::Music, 1, 1, 1, 0, 1, 1},
        {"master over group", AudioGroup::Music, 1, 1, 0.5f, 1, 0.5f, 0.25f},
        {"everything", AudioGroup::Effects, 0.5f, 0.8f, 1, 0.5f, 0.5f, 0.1f},
    };
    for (const GainCase& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer m;
        // Volumes are set before the voice starts, so it begins at its final gain. Set afterwards,
        // they could glide, and the first frames would miss the expected value.
        m.setVolume(AudioGroup::Music, c.music);
        m.setVolume(AudioGroup::Effects, c.effects);
        m.setMasterVolume(c.master);
        m.start(constantClip(0.8f, 16), {.group = c.group, .volume = c.sourceVolume, .scale = c.scale});
        auto out = stereoBuffer(8);
        m.mix(out.data(), 8);
        for (float s : out) EXPECT_NEAR(s, 0.8f * c.expected, 1e-6f);
    }
}

TEST(Mixer, VolumeChangeGlidesToTheNewLevel) {
    Mixer m;
    m.start(constantClip(0.8f, 10000), {.volume = 1, .owner = 7});
    auto out = stereoBuffer(Mixer::kRampFrames + 10);
    m.mix(out.data(), 10);
    m.setOwnerVolume(7, 0.25f);
    m.mix(out.data(), Mixer::kRampFrames + 10);
    EXPECT_LT(out[0], 0.8f);
    EXPECT_GT(out[0], 0.72f); // the first frame moved only a little
    for (int i = 1; i < Mixer::kRampFrames; ++i) EXPECT_LE(out[2 * i], out[2 * (i - 1)]);
    for (int i = Mixer::kRampFrames - 1; i < Mixer::kRampFrames + 10; ++i) EXPECT_FLOAT_EQ(out[2 * i], 0.2f);
}

TEST(Mixer, StopEndsPlayingAtOnceAndFadesToSilence) {
    Mixer m;
    // A looping constant has no end and no shape of its own, so any fall in the output comes from
    // stop.
    VoiceId v = m.start(constantClip(0.5f, 100000), {.loop = true});
    auto out = stereoBuffer(Mixer::kStopFrames + 100);
    m.mix(out.data(), 10);
    m.stop(v);
    EXPECT_FALSE(m.playing(v));
    EXPECT_TRUE(m.sounding()); // still fading
    m.mix(out.data(), Mixer::kStopFrames + 100);
    EXPECT_NEAR(out[0], 0.5f, 0.01f);
    for (int i = 1; i < Mixer::kStopFrames; ++i) EXPECT_LT(out[2 * i], out[2 * (i - 1)]);
    // Exact zero, not nearly zero: after kStopFrames the voice must be gone from the sum, which is
    // also when sounding turns false.
    for (int i = Mixer::kStopFrames; i < Mixer::kStopFrames + 100; ++i) EXPECT_EQ(out[2 * i], 0.0f);
    EXPECT_FALSE(m.sounding());
}

TEST(Mixer, StaleIdDoesNotReachTheVoiceThatReusedItsSlot) {
    Mixer m;
    VoiceId first = m.start(constantClip(0.5f, 4), {});
    auto out = stereoBuffer(8);
    // Eight frames finish the four-frame clip, and reclaim then frees its slot for the next start.
    m.mix(out.data(), 8);
    m.reclaim();
    VoiceId second = m.start(constantClip(0.5f, 100), {});
    // The test means something only if the slot was reused. With equal indices, the id must carry
    // something more for stop(first) to miss the second voice.
    ASSERT_EQ(second.index, first.index);
    m.stop(first);
    EXPECT_FALSE(m.playing(first));
    EXPECT_TRUE(m.playing(second));
}

TEST(Mixer, FullTableDropsNewSoundsWithOneLineAndKeepsTheOthers) {
    LogCapture log;
    Log::setQuiet(true);
    Mixer m;
    for (int i = 0; i < Mixer::kVoices; ++i) ASSERT_TRUE(m.start(constantClip(0.01f, 1000), {}));
    EXPECT_FALSE(m.start(constantClip(0.01f, 1000), {}));
    EXPECT_FALSE(m.start(constantClip(0.01f, 1000), {}));
    Log::setQuiet(false);
    // Two starts were refused but one line is expected, so a full table does not flood the log.
    EXPECT_EQ(log.count("voices busy"), 1);
    EXPECT_EQ(m.activeVoices(), Mixer::kVoices);
    auto out = stereoBuffer(4);
    m.mix(out.data(), 4);
    // The sum counts the voices: a lost one would lower it by 0.01. Such quiet clips keep the
    // total under the limit of 1 as long as kVoices is below 100.
    EXPECT_NEAR(out[0], 0.01f * Mixer::kVoices, 1e-5f);
}

// The output thread mixes without pause while the frame loop starts, stops and
// re-gains voices. Every sample stays finite and in range, every voice ends,
// and each clip is released by the frame loop once its voice is reclaimed.
TEST(Mixer, OutputThreadAndFrameLoopShareTheTableSafely) {
    Log::setQuiet(true); // the table fills now and then, which logs
    Mixer m;
    std::atomic<bool> run{true};
    std::atomic<bool> badSample{false};
    std::thread output([&] {
        auto out = stereoBuffer(128);
        while (run.load()) {
            m.mix(out.data(), 128);
            for (float s : out)
                if (!std::isfinite(s) || s < -1 || s > 1) badSample = true;
        }
    });
    // Fades and one-shots advance only inside mix, so this wait needs the output thread running.
    // Called after run is cleared, it could spin forever.
    auto waitSilent = [&] {
        while (m.sounding()) std::this_thread::yield();
    };
    // A weak pointer sees when the clip is freed without keeping it alive itself.
    std::weak_ptr<const AudioClip> watched;
    int started = 0;
    {
        AudioClipPtr shortClip = constantClip(0.2f, 300);
        AudioClipPtr loopClip = constantClip(-0.3f, 50);
        watched = shortClip;
        // Runs until enough voices have started, however the two threads are
        // scheduled: a full table only makes the loop yield and go round again.
        for (int i = 0; started < 2000 && i < 5'000'000; ++i) {
            const std::uint64_t owner = 1 + static_cast<std::uint64_t>(i % 5);
            // Every third voice loops and ends only by a stop call; the others run out after 300
            // frames. The owners 1 to 5 are shared by many voices, so the owner calls reach
            // several at once.
            VoiceId v = m.start(i % 3 ? shortClip : loopClip, {.loop = i % 3 == 0, .owner = owner});
            started += v ? 1 : 0;
            if (!v) std::this_thread::yield();
            // v may be the false id of a refused start, which stop has to accept without touching
            // another voice.
            if (i % 7 == 0) m.stop(v);
            if (i % 11 == 0) m.setOwnerVolume(owner, static_cast<float>(i % 10) / 10.0f);
            if (i % 13 == 0) m.stopOwner(owner);
            if (i % 64 == 0) m.reclaim();
            if (i % 16 == 0) std::this_thread::yield();
        }
        // The order matters: stop, let the fades finish, then reclaim. This empties the table and
        // drops the old clip references, so the start below finds a slot and its voice becomes the
        // sole holder of shortClip.
        m.stopAll();
        waitSilent();
        m.reclaim();
        EXPECT_TRUE(m.start(shortClip, {})); // the last reference once this scope ends
    }
    waitSilent();
    run = false;
    output.join();
    Log::setQuiet(false);
    EXPECT_GE(started, 2000);
    EXPECT_FALSE(badSample.load());
    // No voice is active, yet the clip is still held. Freeing it is left to reclaim, so the output
    // thread does not release memory while mixing.
    EXPECT_EQ(m.activeVoices(), 0);
    EXPECT_FALSE(watched.expired()); // a finished voice holds its clip until the frame loop reclaims it
    m.reclaim();
    EXPECT_TRUE(watched.expired());
}

// The silent output moves voices on without summing them: every voice must end,
// loop, glide and fade where mixing would have taken it, whatever the pieces.
TEST(Mixer, AdvancingMovesVoicesOnAsMixingWould) {
    Mixer mixed, advanced;
    struct Voices {
        VoiceId once, looped, stopped, glided;
    };
    auto startAll = [](Mixer& m) {
        Voices v;
        v.once = m.start(constantClip(0.05f, 1000), {});
        v.looped = m.start(monoClip({0.01f, 0.02f, 0.03f, 0.04f, 0.05f}), {.loop = true});
        v.stopped = m.start(constantClip(0.05f, 100000), {.owner = 3});
        v.glided = m.start(constantClip(0.1f, 5000), {.owner = 4});
        return v;
    };
    const Voices a = startAll(mixed), b = startAll(advanced);
    auto scratch = stereoBuffer(4096);
    const int pieces[] = {7, 250, 1, 1, 300, 1024, 3, 2999, 480, 4096};
    for (std::size_t i = 0; i < std::size(pieces); ++i) {
        SCOPED_TRACE(testing::Message() << "piece " << i);
        if (i == 2) {
            mixed.stop(a.stopped);
            advanced.stop(b.stopped);
        }
        if (i == 4) {
            mixed.setOwnerVolume(4, 0.3f);
            advanced.setOwnerVolume(4, 0.3f);
        }
        mixed.mix(scratch.data(), pieces[i]);
        advanced.advance(pieces[i]);
        EXPECT_EQ(mixed.playing(a.once), advanced.playing(b.once));
        EXPECT_EQ(mixed.playing(a.looped), advanced.playing(b.looped));
        EXPECT_EQ(mixed.playing(a.glided), advanced.playing(b.glided));
        EXPECT_EQ(mixed.sounding(), advanced.sounding());
        EXPECT_EQ(mixed.activeVoices(), advanced.activeVoices());
    }
    // What is left sounds the same from here: the same place in each clip, the same gain.
    auto out = stereoBuffer(64), expected = stereoBuffer(64);
    mixed.mix(expected.data(), 64);
    advanced.mix(out.data(), 64);
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << "sample " << i;
    // The one-shot ended at its last frame in both, at the same piece.
    EXPECT_FALSE(advanced.playing(b.once));
    EXPECT_TRUE(advanced.playing(b.looped));
}

TEST(Mixer, AdvancingEndsAOneShotOnItsLastFrameAndAFadeAfterItsLength) {
    Mixer m;
    VoiceId once = m.start(constantClip(0.5f, 100), {});
    VoiceId fading = m.start(constantClip(0.5f, 100000), {});
    m.advance(10);
    m.stop(fading);
    m.advance(89);
    EXPECT_TRUE(m.playing(once));
    m.advance(1);
    EXPECT_FALSE(m.playing(once));
    EXPECT_TRUE(m.sounding()); // the stopped voice is still fading
    m.advance(Mixer::kStopFrames - 91);
    EXPECT_TRUE(m.sounding());
    m.advance(1);
    EXPECT_FALSE(m.sounding());
}
