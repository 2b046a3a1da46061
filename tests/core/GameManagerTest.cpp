// The end of a run (game over, level complete) and the collect streak.
#include <cmath>

#include "core/StoredKeys.h"
#include "player/EnergyLevel.h"
#include "tests/core/CoreFixture.h"

using namespace coretest;

namespace {

// Reads the follow script from the object the manager holds as `cam`, which is the rig above the
// main camera and not the camera itself. Neither pointer is checked, so a level must be open
// first.
bool followCameraOn() {
    return GameManager::instance->cam->getComponent<CustomSmoothFollow>()->enabled();
}
bool gameOverScreenShown() {
    return UIManager::instance->gameOverScreen->activeSelf();
}

// Which of the constant-level clips sounds, by its level in the mix.
int clipPlaying(const std::vector<AudioClipPtr>& pool, float level) {
    // Comparing the first sample is enough because the fixture's clips hold one constant value.
    // Its levels 0.1 to 0.5 lie far wider apart than the tolerance: a mix of 0.4 gives index 3.
    // Indices 0 to 2 are the GameOver clips, 3 and 4 the LevelComplete ones, and a level that
    // matches no clip gives -1.
    for (std::size_t i = 0; i < pool.size(); ++i)
        if (std::fabs(level - pool[i]->samples()[0]) < 1e-4f) return static_cast<int>(i);
    return -1;
}

} // namespace

TEST_F(CoreTest, GameOverShowsItsScreenAfterTwoSecondsOrFourAfterAnEnergyTimeOut) {
    for (bool energyRanOut : {false, true}) {
        SCOPED_TRACE(energyRanOut ? "energy ran out" : "hit");
        Engine::reset();
        Audio::openManual();
        openLevel(1);
        ASSERT_TRUE(GameManager::instance->cam);
        // The flag is static, so each pass sets it explicitly, and does so before GameOver, whose
        // delay depends on it.
        EnergyLevel::energyTimeOut = energyRanOut;
        const float delay = energyRanOut ? 4.0f : 2.0f;

        GameManager::instance->GameOver();
        EXPECT_TRUE(GameManager::instance->gameOverFlag);
        // The two steps bracket the deadline: for a hit the checks fall at 1.9 s and 2.1 s, after
        // an energy time-out at 3.9 s and 4.1 s. The camera goes on following until the screen
        // appears.
        Engine::runGameSeconds(delay - 0.1f);
        EXPECT_TRUE(followCameraOn());
        EXPECT_FALSE(gameOverScreenShown());
        Engine::runGameSeconds(0.2f);
        EXPECT_FALSE(followCameraOn());
        EXPECT_TRUE(gameOverScreenShown());
    }
}

TEST_F(CoreTest, GameOverStopsTheMusicCountsOneDeathAndPlaysAGameOverClip) {
    // Stored before the level opens, so the statistics holder starts from 4 and one death makes 5,
    // both in its counter and in the preferences.
    Prefs::setInt(keys::dieXTimes, 4);
    keys::runningScore.set(77);
    openLevel(1);
    SoundManager::PlayMusic("BgMusic");
    ASSERT_TRUE(SoundManager::instance->musicAudio->isPlaying());
    ScoreManager::instance->totalScore = 30;

    GameManager::instance->GameOver();
    EXPECT_FALSE(SoundManager::instance->musicAudio->isPlaying());
    EXPECT_EQ(GameStatistics::Die_X_Times, 5);
    EXPECT_EQ(Prefs::getInt(keys::dieXTimes), 5);
    // The default of -1 tells a stored 0 from a missing key: the old 77 must be overwritten, not
    // just removed.
    EXPECT_EQ(keys::runningScore.get(-1), 0);
    EXPECT_EQ(ScoreManager::instance->finalScore, 30);
    // The effects source was idle, so the clip goes there; the stopped music
    // fades out within its first few milliseconds.
    EXPECT_TRUE(SoundManager::instance->soundFx->isPlaying());
    EXPECT_FALSE(SoundManager::instance->bgAudio->isPlaying());
    // Only the last of the 2048 frames is read, when the music's fade is over and the 48000-frame
    // clip is still sounding, so the level belongs to the clip alone.
    const int played = clipPlaying(setup().sounds, mixedLevel(2048));
    EXPECT_GE(played, 0);
    EXPECT_LE(played, 2) << "a GameOver clip, not a LevelComplete one";
    EXPECT_EQ(log.count("No audio found"), 0);
}

TEST_F(CoreTest, GameOverClipGoesToTheBackgroundSourceWhileEffectsPlay) {
    openLevel(1);
    // Keeps the effects source busy, which is what sends the game-over clip to the other source.
    SoundManager::PlaySfx("LevelComplete1");
    GameManager::instance->GameOver();
    EXPECT_TRUE(SoundManager::instance->bgAudio->isPlaying());
}

TEST_F(CoreTest, GameOverDrawsEachOfTheThreeClips) {
    std::vector<bool> seen(3, false);
    // The seeds are fixed, so the same 40 draws come up in every run. Seeding comes before the
    // level opens, so random numbers drawn during loading repeat too.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Engine::reset();
        Audio::openManual();
        Random::seed(seed);
        openLevel(1);
        GameManager::instance->GameOver();
        const int played = clipPlaying(setup().sounds, mixedLevel(2048));
        ASSERT_GE(played, 0);
        ASSERT_LE(played, 2);
        seen[static_cast<std::size_t>(played)] = true;
    }
    EXPECT_EQ(seen, std::vector<bool>(3, true));
}

TEST_F(CoreTest, LevelCompleteStopsTheCameraAtOnceAndRecordsTheLevelASecondLater) {
    Prefs::setInt(keys::fiveLevelsPassed, 2);
    openLevel(3);
    SoundManager::PlayMusic("BgMusic");
    ScoreManager::instance->totalScore = 120;

    GameManager::instance->LevelComplete();
    // Checked with no frame run in between: here the camera stops inside the call, whereas after
    // GameOver it follows until the delay ends.
    EXPECT_FALSE(followCameraOn());
    EXPECT_EQ(keys::runningScore.get(-1), 120);
    EXPECT_EQ(ScoreManager::instance->finalScore, 120);
    EXPECT_EQ(keys::bestScore.get(-1), 120);
    EXPECT_FALSE(SoundManager::instance->musicAudio->isPlaying());

    // At 0.9 s nothing is recorded yet, and at 1.1 s everything is. The score and the silent music
    // above do not wait for this delay.
    Engine::runGameSeconds(0.9f);
    EXPECT_FALSE(LevelManager::instance->levelCompleteFlag);
    EXPECT_FALSE(UIManager::instance->levelCompleteScreen->activeSelf());
    EXPECT_EQ(GameStatistics::Five_Levels_Passed, 2);

    Engine::runGameSeconds(0.2f);
    EXPECT_TRUE(LevelManager::instance->levelCompleteFlag);
    EXPECT_EQ(keys::currentLevel.get(-1), 4);
    EXPECT_TRUE(UIManager::instance->levelCompleteScreen->activeSelf());
    EXPECT_EQ(GameStatistics::Five_Levels_Passed, 3);
    EXPECT_EQ(Prefs::getInt(keys::fiveLevelsPassed), 3);
    // Integer division groups the clips: indices 3 and 4 give 1, indices 0 to 2 give 0. No match,
    // -1, also gives 0 and fails.
    EXPECT_EQ(clipPlaying(setup().sounds, mixedLevel(2048)) / 3, 1) << "a LevelComplete clip";
}

TEST_F(CoreTest, TwoCollectsRaiseTheMultiplierAndAFiveSecondGapResetsIt) {
    openLevel(1);
    GameManager* game = GameManager::instance;
    ScoreManager* score = ScoreManager::instance;
    Image* bar = UIManager::instance->multiplierFillBar;
    ASSERT_EQ(game->hitsToIncrementMul, 2);

    game->collected();
    EXPECT_EQ(score->multiplier, 1);
    EXPECT_EQ(game->localCollectCount, 1);
    EXPECT_TRUE(game->energyReset);
    // The fixture starts the bar at 0.1, and the first of the two collects needed takes it to 0.6.
    EXPECT_NEAR(bar->fillAmount(), 0.6f, 1e-5f);
    Engine::runGameSeconds(4.0f);
    game->collected(); // within the streak
    EXPECT_EQ(score->multiplier, 2);
    EXPECT_EQ(game->localCollectCount, 0);

    // The second collect restarted the 5 s timer.
    Engine::runGameSeconds(4.8f);
    // Now 8.8 s after the first collect but only 4.8 s after the second. A timer still running
    // from the first would have ended the streak already.
    EXPECT_EQ(score->multiplier, 2);
    EXPECT_TRUE(game->timerStart);
    // Set by hand so that the check below can see the reset clear it.
    UIManager::instance->x3Flag = true;
    Engine::runGameSeconds(0.2f);
    EXPECT_EQ(score->multiplier, 1);
    EXPECT_FALSE(game->timerStart);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.1f);
    EXPECT_FALSE(UIManager::instance->x3Flag);
}

TEST_F(CoreTest, AStreakThatRunsOutClearsThePartialStep) {
    openLevel(1);
    GameManager* game = GameManager::instance;
    game->collected();
    // Without the clearing, the count would stay at 1 and the next collect would complete a step
    // of two.
    Engine::runGameSeconds(5.0f);
    EXPECT_EQ(game->localCollectCount, 0);
    game->collected();
    EXPECT_EQ(ScoreManager::instance->multiplier, 1) << "one collect after a gap is not a step";
}

TEST_F(CoreTest, TheCameraRigIsTheParentOfTheMainCamera) {
    openLevel(1);
    ASSERT_TRUE(GameManager::instance->cam);
    EXPECT_EQ(GameManager::instance->cam->name, "CameraRig");
    // The bar takes its length from the manager's `levelDistance`, which the fixture sets to 1000.
    EXPECT_FLOAT_EQ(LevelBarScript::instance->hitsToCompleteLevel, 1000.0f);
    EXPECT_EQ(UIManager::instance->HitsToIncrementMul(), 2);
}
