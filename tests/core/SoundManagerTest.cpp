// Clip lookup by name, the three sources, and the single surviving manager.
#include "tests/core/CoreFixture.h"

using namespace coretest;

namespace {

// Drives the static calls of SoundManager and reads the outcome from its sources, the log or the
// mixed output. makeManager fills the two clip pools and runs one frame before a test plays
// anything. The clips have different levels, so the mixed level tells which of them are sounding.
// Tests that need a manager in a real level open one through the fixture instead.
SoundManager* makeManager(std::vector<AudioClipPtr> musics, std::vector<AudioClipPtr> sounds) {
    auto* sound = GameObject::create("SoundManager")->addComponent<SoundManager>();
    sound->musics = std::move(musics);
    sound->sounds = std::move(sounds);
    Engine::runFrames(1);
    return sound;
}

} // namespace

TEST_F(CoreTest, TheFirstOfTwoSameNamedClipsPlays) {
    SoundManager* sound = makeManager({levelClip("Theme", 0.1f), levelClip("Theme", 0.2f)},
                                      {levelClip("Jump", 0.3f), levelClip("Jump", 0.4f)});
    // Both clips answer to "Jump", so the level decides: 0.3 is the first in the pool and 0.4
    // would be the second.
    SoundManager::PlaySfx("Jump");
    EXPECT_NEAR(mixedLevel(), 0.3f, 1e-5f);
    sound->soundFx->stop();
    SoundManager::PlayMusic("Theme");
    EXPECT_TRUE(sound->musicAudio->loop);
    EXPECT_EQ(sound->musicAudio->clip, sound->musics[0]);
    mixedLevel(); // the stopped effect fades out
    EXPECT_NEAR(mixedLevel(), 0.1f, 1e-5f);
}

TEST_F(CoreTest, StopByNameStopsWhateverTheSourcePlays) {
    // "BgMusic" is in the pool but is not what plays. Stopping by name needs a name the pool
    // knows, and then stops the source without comparing it with the current clip.
    SoundManager* sound = makeManager({levelClip("BgMusic", 0.1f), levelClip("Other", 0.2f)}, {});
    SoundManager::PlayMusic("Other");
    ASSERT_TRUE(sound->musicAudio->isPlaying());
    SoundManager::StopMusic("NotAClip");
    EXPECT_TRUE(sound->musicAudio->isPlaying()) << "a name outside the pool stops nothing";
    SoundManager::StopMusic("BgMusic");
    EXPECT_FALSE(sound->musicAudio->isPlaying());

    // The background source follows the same rule: "Other" plays, and the known name "BgMusic"
    // stops it.
    SoundManager::PlayBgAudio("Other");
    ASSERT_TRUE(sound->bgAudio->isPlaying());
    SoundManager::StopBgAudio("BgMusic");
    EXPECT_FALSE(sound->bgAudio->isPlaying());
}

TEST_F(CoreTest, AOneShotOnTheBackgroundSourceKeepsItsLoop) {
    SoundManager* sound = makeManager({levelClip("Loop", 0.1f, 480)}, {levelClip("HitOpp1", 0.25f, 4800)});
    SoundManager::PlayBgAudio("Loop");
    // The one-shot is added to the loop on the same source, so the levels sum: 0.1 + 0.25 = 0.35.
    SoundManager::PlayBgAudioOneShot("HitOpp1");
    EXPECT_NEAR(mixedLevel(1024), 0.35f, 1e-5f);
    // Mixes past the end of the one-shot: 1024 + 4800 is more than its length of 4800, so the next
    // reading holds the loop alone at 0.1.
    mixedLevel(4800);
    EXPECT_NEAR(mixedLevel(1024), 0.1f, 1e-5f) << "the loop goes on after the one-shot";
    EXPECT_TRUE(sound->bgAudio->isPlaying());
}

TEST_F(CoreTest, EffectsPlayAtTheEffectsVolume) {
    SoundManager* sound = makeManager({}, {levelClip("button", 0.5f)});
    sound->SoundVolume(0.5f);
    // This call takes the clip itself and a scale instead of a name. The result is 0.5 for the
    // clip, 0.5 for the source and 0.25 for the scale, which is 0.0625.
    SoundManager::PlaySfx(sound->sounds[0], 0.5f);
    // The effects source's own volume times a scale of effects volume x 0.5.
    EXPECT_NEAR(mixedLevel(), 0.5f * 0.5f * 0.25f, 1e-5f);
}

TEST_F(CoreTest, MissingManagerOrClipLogsItsLine) {
    // No manager exists yet. The four play calls and the two stop calls log lines that differ only
    // in the case of "found", so they are counted apart, four and two.
    SoundManager::PlaySfx("Jump");
    SoundManager::PlayBgAudioOneShot("Jump");
    SoundManager::PlayMusic("BgMusic");
    SoundManager::PlayBgAudio("BgMusic");
    EXPECT_EQ(log.count("No SoundManager found"), 4);
    SoundManager::StopMusic("BgMusic");
    SoundManager::StopBgAudio("BgMusic");
    EXPECT_EQ(log.count("No SoundManager Found"), 2);

    // With a manager present but empty pools, the lookup itself fails. The line repeats the
    // requested name so that a misspelling can be spotted, and it is not logged as an error.
    makeManager({}, {});
    SoundManager::PlaySfx("Jmup");
    SoundManager::PlayMusic("BgMuisc");
    EXPECT_TRUE(log.contains("No audio found, check the name correctly Jmup"));
    EXPECT_TRUE(log.contains("No audio found, check the name correctly BgMuisc"));
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(CoreTest, TheFirstManagerSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    openLevel(1);
    SoundManager* first = SoundManager::instance;
    ASSERT_TRUE(first);
    // Music started in the first level is what later shows that the same source lives on, not a
    // new one that was started again.
    SoundManager::PlayMusic("BgMusic");
    for (const char* next : {"Level2", "Level3"}) {
        SceneManager::loadScene(next);
        // By the end of these two frames the requested load has happened and one manager is left,
        // the one from the first level.
        Engine::runFrames(2);
        EXPECT_EQ(SceneManager::activeSceneName(), next);
        EXPECT_EQ(SoundManager::instance.get(), first);
        EXPECT_EQ(GameObject::findObjectsOfType<SoundManager>().size(), 1u);
        EXPECT_TRUE(first->musicAudio->isPlaying()) << "music plays on across loads";
    }
}

TEST_F(CoreTest, SwitchedOffMusicAndSoundMuteTheirSources) {
    // The switch is set before the manager is made, because the volumes are read right after its
    // first frame.
    GlobalValues::isMusic = false;
    SoundManager* sound = makeManager({}, {});
    EXPECT_EQ(sound->MusicVolume(), 0.0f);
    EXPECT_EQ(sound->BgAudioVolume(), 0.0f);
    EXPECT_EQ(sound->SoundVolume(), 1.0f);
    // The reset ends the first manager, so sound is assigned again before its next use. Nothing
    // here sets isMusic back; the music volume of 1 expected below relies on the reset for that.
    Engine::reset();
    GlobalValues::isSound = false;
    sound = makeManager({}, {});
    EXPECT_EQ(sound->MusicVolume(), 1.0f);
    EXPECT_EQ(sound->SoundVolume(), 0.0f);
}
