// The music reaches the sound player after the scene started, without the
// scene waiting for it, and a request made meanwhile is kept.
#include "content/audio/MusicLoader.h"
#include "tests/core/CoreFixture.h"

using namespace coretest;

namespace {

// The music as a test controls it: absent until `made` is filled.
std::vector<AudioClipPtr> made;
// Null tells the loader that the music is not ready yet. Otherwise it gets a pointer to the static
// vector, which stays valid after the call.
const std::vector<AudioClipPtr>* testSource() {
    return made.empty() ? nullptr : &made;
}

SoundManager* managerWaitingForMusic() {
    // The vector is static and keeps clips from an earlier test, so it is emptied before the
    // loader can ask.
    made.clear();
    auto* sound = GameObject::create("SoundManager")->addComponent<SoundManager>();
    MusicLoader::supply(*sound, testSource);
    Engine::runFrames(1);
    return sound;
}

} // namespace

TEST_F(CoreTest, MusicAskedForBeforeItIsMadeStartsWhenItArrives) {
    SoundManager* sound = managerWaitingForMusic();
    // A silent clip holds the name "BgMusic" in the pool, so PlayMusic has something to find and
    // start.
    ASSERT_EQ(sound->musics.size(), 1u);
    EXPECT_EQ(sound->musics[0]->name(), "BgMusic");
    SoundManager::PlayMusic("BgMusic");
    EXPECT_TRUE(sound->musicAudio->isPlaying());
    EXPECT_NEAR(mixedLevel(), 0.0f, 1e-6f) << "the stand-in is silent";
    Engine::runFrames(3);
    EXPECT_TRUE(sound->gameObject().getComponent<MusicLoader>()) << "still waiting";

    // Filling the vector is the arrival. One frame must be enough to swap the clip in the pool and
    // in the playing source, without a second PlayMusic.
    made = {levelClip("BgMusic", 0.2f)};
    Engine::runFrames(1);
    EXPECT_EQ(sound->musics[0], made[0]);
    EXPECT_EQ(sound->musicAudio->clip, made[0]);
    EXPECT_TRUE(sound->musicAudio->isPlaying());
    EXPECT_NEAR(mixedLevel(), 0.2f, 1e-5f);
    Engine::runFrames(1);
    EXPECT_FALSE(sound->gameObject().getComponent<MusicLoader>()) << "the loader leaves once done";
}

// The swap must respect the latest request: the new clip enters the pool, but neither audio source
// may start because of it.
TEST_F(CoreTest, MusicStoppedBeforeItArrivesStaysSilent) {
    SoundManager* sound = managerWaitingForMusic();
    SoundManager::PlayMusic("BgMusic");
    SoundManager::StopMusic("BgMusic");
    EXPECT_FALSE(sound->musicAudio->isPlaying());
    made = {levelClip("BgMusic", 0.2f)};
    Engine::runFrames(1);
    EXPECT_EQ(sound->musics[0], made[0]);
    EXPECT_FALSE(sound->musicAudio->isPlaying());
    EXPECT_FALSE(sound->bgAudio->isPlaying());
    EXPECT_NEAR(mixedLevel(), 0.0f, 1e-6f);
}

// No frame runs here, so supply itself must fill the pool, and no MusicLoader may remain on the
// object.
TEST_F(CoreTest, MusicMadeBeforeTheSceneGoesStraightIntoThePool) {
    made = {levelClip("BgMusic", 0.3f)};
    auto* sound = GameObject::create("SoundManager")->addComponent<SoundManager>();
    MusicLoader::supply(*sound, testSource);
    EXPECT_EQ(sound->musics, made);
    EXPECT_FALSE(sound->gameObject().getComponent<MusicLoader>());
}
