/*
 * Plays clips through audio sources and checks either the mixed samples or how long a source says
 * it is playing. Sample tests open the manual output and pull exact frame counts from the mixer.
 * Duration tests use the silent sink, where engine frames use up the sound's time, and one test
 * reads back what SDL's disk driver wrote. Audio, Engine and Log are shared by all tests, so each
 * relies on the engine reset that the test listener does around it and opens the output it needs
 * before making sounds. Quiet logging is switched on around expected messages and off again by
 * hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

#include "AudioTestClips.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace spin;
using namespace spin::test;

namespace {
AudioSource* makeSource(const char* name = "speaker") {
    return GameObject::create(name)->addComponent<AudioSource>();
}

// Mixes the next `frames` frames of the manual output.
std::vector<float> pull(int frames) {
    // The buffer is interleaved stereo: frame i has its left sample at 2 * i and its right at 2 *
    // i + 1. Each call carries on from the frame where the previous one ended.
    auto out = stereoBuffer(frames);
    Audio::mixer().mix(out.data(), frames);
    return out;
}

// Sets an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer from getenv. had_
        // tells a variable that was unset from one set to an empty string, so the destructor
        // restores the right state.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        // A null value removes the variable for the scope, so a setting inherited from the shell
        // cannot reach the test.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};
} // namespace

TEST(AudioSource, OneShotOverALoopSumsAndNeverCutsTheLoop) {
    Audio::openManual();
    AudioSource* src = makeSource();
    src->clip = constantClip(0.25f, 10);
    src->loop = true;
    src->play();
    src->playOneShot(constantClip(0.5f, 100));
    auto out = pull(200);
    // Frames 0 to 99 carry both sounds, 0.25 + 0.5 = 0.75. From frame 100 the loop is alone at
    // 0.25, and by frame 199 its 10-frame clip has gone round 20 times.
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[2 * 99], 0.75f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.25f);
    EXPECT_FLOAT_EQ(out[2 * 199 + 1], 0.25f);
    EXPECT_TRUE(src->isPlaying());
}

TEST(AudioSource, PlayingTheClipKeepsAOneShotThatStartedBefore) {
    Audio::openManual();
    AudioSource* src = makeSource();
    src->playOneShot(constantClip(0.5f, 100));
    src->clip = constantClip(0.25f, 10);
    src->loop = true;
    src->play();
    auto out = pull(120);
    EXPECT_FLOAT_EQ(out[2 * 99], 0.75f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.25f);
}

TEST(AudioSource, OneShotsOverlapEachOtherAndIsPlayingLastsUntilTheLongestEnds) {
    Audio::openManual();
    AudioSource* src = makeSource();
    src->playOneShot(constantClip(0.25f, 50));
    src->playOneShot(constantClip(0.25f, 80));
    auto out = pull(60);
    // Both one-shots sound up to frame 49, giving 0.5; from frame 50 only the 80-frame one is
    // left. The 60 frames here and the 20 below add up to exactly its length.
    EXPECT_FLOAT_EQ(out[2 * 49], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 50], 0.25f);
    EXPECT_TRUE(src->isPlaying());
    pull(20);
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, PlayRestartsTheMainClipInsteadOfStackingIt) {
    Audio::openManual();
    AudioSource* src = makeSource();
    src->clip = monoClip({0.1f, 0.2f, 0.3f, 0.4f});
    src->loop = true;
    src->play();
    // Moves the clip two frames on, so that a restart gives different samples from a voice that
    // simply carried on.
    pull(2);
    src->play(); // the old voice fades out over kStopFrames while the new one starts at its first frame
    auto out = pull(Mixer::kStopFrames + 4);
    // Checking starts once the old voice has faded out. By then the new voice has played
    // kStopFrames frames of a 4-frame loop, hence the index (after + i) % 4; a stacked voice would
    // add to these values.
    const int after = Mixer::kStopFrames;
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[2 * (after + i)], expected[(after + i) % 4]);
}

TEST(AudioSource, StopSilencesTheClipAndEveryOneShot) {
    Audio::openManual();
    AudioSource* src = makeSource();
    src->clip = constantClip(0.3f, 1000);
    src->loop = true;
    src->play();
    // Far longer than the frames pulled, so silence below can come only from stop().
    src->playOneShot(constantClip(0.3f, 100000));
    pull(10);
    src->stop();
    // The source reports stopped at once, although the mixer still needs kStopFrames frames to
    // fade the voices to exact zero.
    EXPECT_FALSE(src->isPlaying());
    auto out = pull(Mixer::kStopFrames + 50);
    for (int i = Mixer::kStopFrames; i < Mixer::kStopFrames + 50; ++i) EXPECT_EQ(out[2 * i], 0.0f);
}

TEST(AudioSource, VolumeScalesTheClipAndOneShotsEvenWhilePlaying) {
    Audio::openManual();
    AudioSource* src = makeSource();
    src->setVolume(0.5f);
    src->clip = constantClip(0.4f, 100000);
    src->play();
    auto out = pull(4);
    EXPECT_FLOAT_EQ(out[0], 0.2f); // a clip at volume 0.5 gives half amplitude
    src->stop();
    // Lets the stopped clip fade out completely, or its tail would add to the one-shot measured
    // next.
    pull(Mixer::kStopFrames);
    src->playOneShot(constantClip(0.4f, 100000), 0.5f);
    out = pull(4);
    // The clip's 0.4, the source's volume 0.5 and the one-shot's own 0.5 multiply to 0.1.
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    src->setVolume(1.0f);
    // A volume change on a sounding voice is ramped, so the new level, 0.4 x 0.5 x 1.0 = 0.2, is
    // read only after kRampFrames frames.
    out = pull(Mixer::kRampFrames + 4);
    EXPECT_FLOAT_EQ(out[2 * (Mixer::kRampFrames + 3)], 0.2f);
    // Volumes above 1 are clamped to 1.
    src->setVolume(7.0f);
    EXPECT_EQ(src->volume(), 1.0f);
}

TEST(AudioSource, MusicAndEffectsGroupsFollowTheirOwnVolumes) {
    Audio::openManual();
    AudioSource* music = makeSource("music");
    music->group = AudioGroup::Music;
    music->clip = constantClip(0.4f, 100000);
    music->play();
    AudioSource* fx = makeSource("fx");
    // The music is already playing, so its group volume ramps down; the sample after the ramp
    // holds only the effect's 0.3. Halving the master volume then gives 0.15.
    Audio::mixer().setVolume(AudioGroup::Music, 0.0f);
    fx->playOneShot(constantClip(0.3f, 100000));
    auto out = pull(Mixer::kRampFrames + 1);
    EXPECT_FLOAT_EQ(out[2 * Mixer::kRampFrames], 0.3f);
    Audio::mixer().setMasterVolume(0.5f);
    out = pull(Mixer::kRampFrames + 1);
    EXPECT_FLOAT_EQ(out[2 * Mixer::kRampFrames], 0.15f);
    EXPECT_TRUE(music->isPlaying()); // muted, not stopped
}

TEST(AudioSource, DisablingOrDestroyingTheSourceStopsItsSounds) {
    Audio::openManual();
    AudioSource* a = makeSource("a");
    AudioSource* b = makeSource("b");
    for (AudioSource* s : {a, b}) {
        s->clip = constantClip(0.2f, 100);
        s->loop = true;
        s->play();
    }
    a->setEnabled(false);
    EXPECT_FALSE(a->isPlaying());
    World::destroy(&b->gameObject());
    // The destroyed object gets one engine frame before its voices are counted.
    Engine::runFrames(1);
    EXPECT_EQ(Audio::mixer().activeVoices(), 0);
    auto out = pull(Mixer::kStopFrames + 10);
    EXPECT_EQ(out[2 * (Mixer::kStopFrames + 5)], 0.0f);
}

TEST(AudioSource, MisuseLogsOneLineAndPlaysNothing) {
    Audio::openManual();
    LogCapture log;
    // Quiet mode does not keep lines from the capture, so they can still be counted.
    Log::setQuiet(true);
    AudioSource* src = makeSource("silent");
    src->play();
    EXPECT_EQ(log.count("without a clip"), 1);
    src->playOneShot(nullptr);
    EXPECT_EQ(log.count("no clip given"), 1);
    src->clip = constantClip(0.2f, 100);
    // The source now has a clip, so the inactive object is the only reason left for play() to
    // refuse.
    src->gameObject().setActive(false);
    src->play();
    EXPECT_EQ(log.count("inactive source on 'silent'"), 1);
    Log::setQuiet(false);
    EXPECT_FALSE(src->isPlaying());
}

// With the silent sink a sound lasts its length in real time: 0.5 s of clip
// ends on the 30th frame of 1/60 s, paused, slowed or sped up game time alike.
TEST(AudioSource, IsPlayingEndsWhenTheLastSoundEndsInRealTimeWhateverTheTimeScale) {
    for (float scale : {1.0f, 0.0f, 0.25f, 4.0f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << scale);
        Engine::reset();
        Log::setQuiet(true);
        Audio::open(false);
        Log::setQuiet(false);
        Time::timeScale = scale;
        Engine::runFrames(3);
        AudioSource* src = makeSource();
        src->clip = constantClip(0.1f, AudioClip::sampleRate / 4); // 0.25 s
        src->play();
        src->playOneShot(constantClip(0.1f, AudioClip::sampleRate / 2)); // 0.5 s
        // After 15 frames the 0.25 s clip has run out and the one-shot alone keeps the source
        // playing. After 29 frames 0.483 s have passed, and the 30th reaches 0.5 s.
        Engine::runFrames(15);
        EXPECT_TRUE(src->isPlaying());
        Engine::runFrames(14);
        EXPECT_TRUE(src->isPlaying());
        Engine::runFrames(1);
        EXPECT_FALSE(src->isPlaying());
    }
}

TEST(AudioSource, ALongFrameUsesUpItsWholeRealTime) {
    Log::setQuiet(true);
    Audio::open(false);
    Log::setQuiet(false);
    AudioSource* src = makeSource();
    src->playOneShot(constantClip(0.1f, AudioClip::sampleRate)); // 1 s
    // If the sound followed the capped time, the two frames would use up only about 0.43 s of the
    // 1 s clip and it would still be playing at the end.
    Engine::frame(0.9f);                                         // game time is capped at 1/3 s, real time is not
    EXPECT_TRUE(src->isPlaying());
    Engine::frame(0.1f);
    EXPECT_FALSE(src->isPlaying());
}

// Stopped sounds give their voices back headless too, so a game that starts
// and stops sounds for a long time never runs out of them.
TEST(AudioSource, StoppedSoundsFreeTheirVoicesWithTheSilentSink) {
    Log::setQuiet(true);
    Audio::open(false);
    LogCapture log;
    AudioSource* src = makeSource();
    src->clip = constantClip(0.1f, AudioClip::sampleRate * 10);
    // Each pass starts two voices, so the loop asks for six times as many as the mixer has. The 10
    // s clip cannot end within its pass, which leaves stop() to free them.
    for (int i = 0; i < 3 * Mixer::kVoices; ++i) {
        src->play();
        src->playOneShot(src->clip);
        Engine::runFrames(1);
        src->stop();
        Engine::runFrames(1);
    }
    Log::setQuiet(false);
    EXPECT_EQ(log.count("voices busy"), 0);
    EXPECT_FALSE(Audio::mixer().sounding());
}

namespace {
struct NoDeviceCase {
    const char* what;
    const char* driver; // SDL_AUDIODRIVER, or nullptr to leave it unset
    bool wantDevice;
    // Text that the single log line must contain to explain why there is no sound.
    const char* reason;
};
} // namespace

TEST(Audio, StartingWithoutASoundDeviceLogsOneLineAndPlaysSilently) {
    const NoDeviceCase cases[] = {
        {"headless", nullptr, false, "headless run"},
        {"dummy driver", "dummy", true, "dummy sound driver"},
        {"no such driver", "no-such-driver", true, "no sound driver"},
    };
    for (const NoDeviceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The listener resets only between tests, so each case needs its own reset to start with
        // no output open.
        Engine::reset();
        EnvVar driver("SDL_AUDIODRIVER", c.driver);
        LogCapture log;
        Log::setQuiet(true);
        EXPECT_EQ(Audio::open(c.wantDevice), AudioOutput::Silent);
        Log::setQuiet(false);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(c.reason)) << log.lines()[0].text;
        EXPECT_TRUE(log.contains("play silently"));
        AudioSource* src = makeSource();
        src->clip = constantClip(0.5f, AudioClip::sampleRate / 10); // 0.1 s
        src->play();
        // 0.1 s is six frames of 1/60 s: still playing after five, over after the sixth.
        Engine::runFrames(5);
        EXPECT_TRUE(src->isPlaying());
        Engine::runFrames(1);
        EXPECT_FALSE(src->isPlaying());
        // Playing on the silent output must add no line to the one logged at opening.
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

// SDL's "disk" driver is a real device to us: its thread runs our callback
// and writes what it mixed to a file, which the test reads back.
TEST(Audio, WithASoundDeviceTheCallbackThreadPlaysTheMix) {
    const std::string path = testing::TempDir() + "audio-" + std::to_string(getpid()) + ".raw";
    // Both variables must be set before the output is opened, because SDL reads them when it
    // starts the driver.
    EnvVar driver("SDL_AUDIODRIVER", "disk");
    EnvVar file("SDL_DISKAUDIOFILE", path.c_str());
    Log::setQuiet(true);
    const AudioOutput out = Audio::open(true);
    Log::setQuiet(false);
    if (out != AudioOutput::Device) GTEST_SKIP() << "this SDL has no disk audio driver";
    AudioSource* src = makeSource();
    std::vector<float> lr;
    // Left and right differ, so swapped or merged channels would fail the comparison.
    for (int i = 0; i < 4800; ++i) lr.insert(lr.end(), {0.5f, -0.25f});
    src->playOneShot(makeClip("lr", 2, lr));
    // Real time passes on the device's thread; wait for the outcome, not for a duration.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (src->isPlaying() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    EXPECT_FALSE(src->isPlaying());
    // The output is closed before the file is read, so the device is no longer writing to it.
    Audio::close();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    std::vector<float> mixed(48000 * 4);
    // fread returns the number of floats read, and the buffer is cut to that; at most 192000
    // floats, or 96000 stereo frames, are examined.
    mixed.resize(std::fread(mixed.data(), sizeof(float), mixed.size(), f));
    std::fclose(f);
    std::remove(path.c_str());
    // Silence until the sound started (callbacks may run before it), then
    // the clip's 4800 stereo frames in one piece, then silence.
    const auto first = std::find_if(mixed.begin(), mixed.end(), [](float s) { return s != 0.0f; });
    ASSERT_LE(first + 4800 * 2, mixed.end());
    // An even offset means the sound began on a left sample, at a frame boundary.
    EXPECT_EQ((first - mixed.begin()) % 2, 0);
    EXPECT_TRUE(std::equal(lr.begin(), lr.end(), first));
    EXPECT_TRUE(std::all_of(first + 4800 * 2, mixed.end(), [](float s) { return s == 0.0f; }));
}

TEST(Audio, TheFirstSoundOpensTheSilentSinkWhenNothingWasOpened) {
    EXPECT_EQ(Audio::output(), AudioOutput::None);
    LogCapture log;
    Log::setQuiet(true);
    AudioSource* src = makeSource();
    src->playOneShot(constantClip(0.5f, 800));
    src->playOneShot(constantClip(0.5f, 800));
    Log::setQuiet(false);
    EXPECT_EQ(Audio::output(), AudioOutput::Silent);
    // Two sounds were started but the sink was opened, and reported, only once.
    EXPECT_EQ(log.count("audio:"), 1);
    Engine::runFrames(1);
    EXPECT_FALSE(src->isPlaying());
}

TEST(Audio, ReopeningTheOutputKeepsTheVolumes) {
    Audio::openManual();
    Audio::mixer().setVolume(AudioGroup::Music, 0.3f);
    Log::setQuiet(true);
    Audio::open(false);
    Log::setQuiet(false);
    // The volume belongs to the mixer's settings and survives the change of output, unlike an
    // engine reset, which puts the master volume back to 1.
    EXPECT_EQ(Audio::mixer().volume(AudioGroup::Music), 0.3f);
}

TEST(Audio, EngineResetClosesTheOutputAndDropsEveryVoice) {
    Audio::openManual();
    Audio::mixer().setMasterVolume(0.2f);
    AudioSource* src = makeSource();
    src->clip = constantClip(0.5f, 100);
    src->loop = true;
    src->play();
    // src is not used after this; only the global audio state is checked.
    Engine::reset();
    EXPECT_EQ(Audio::output(), AudioOutput::None);
    EXPECT_FALSE(Audio::mixer().sounding());
    EXPECT_EQ(Audio::mixer().masterVolume(), 1.0f);
}
