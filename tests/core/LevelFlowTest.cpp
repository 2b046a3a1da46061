// Level numbering over the endless loop, the level bar's labels, the
// progression events and the first scene's loader.
#include <climits>

#include "core/StoredKeys.h"
#include "player/MovementController.h"
#include "tests/core/CoreFixture.h"

using namespace coretest;

namespace {

// Like the helper below, returns a copy of the text, so a value taken before a scene change would
// not follow the new level bar.
std::string leftLabel() {
    return LevelBarScript::instance->currentLevelNum->text;
}
std::string rightLabel() {
    return LevelBarScript::instance->nexttLevelNum->text;
}

} // namespace

TEST_F(CoreTest, LevelNumbersAndLabelsFollowSceneAndLoop) {
    struct Case {
        int scene, loopCount, playing, next;
        const char *left, *right;
    };
    // The playing number is loop count times the number of levels plus the scene: scene 3 in loop
    // 2 of 10 levels gives 2 * 10 + 3 = 23. Zeros pad the labels only while both numbers have one
    // digit, so 3 shows as "03" but 9, followed by 10, shows as "9".
    const Case cases[] = {
        {3, 0, 3, 4, "03", "04"},    {9, 0, 9, 10, "9", "10"},   {1, 0, 1, 2, "01", "02"},
        {10, 0, 10, 11, "10", "11"}, {1, 1, 11, 12, "11", "12"}, {3, 2, 23, 24, "23", "24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + ", loop " + std::to_string(c.loopCount));
        Engine::reset();
        // Stored before the scene opens, because the level works out its numbers while it starts.
        keys::loopCount.set(c.loopCount);
        openLevel(c.scene);
        LevelManager* level = LevelManager::instance;
        ASSERT_TRUE(level);
        EXPECT_EQ(level->noOfLevels, 10);
        EXPECT_EQ(level->playingLevelNum, c.playing);
        EXPECT_EQ(level->nextLevelNum, c.next);
        // This one stays the scene's own number within the build list, without the loops added.
        EXPECT_EQ(level->CurrentLevel, c.scene);
        EXPECT_EQ(leftLabel(), c.left);
        EXPECT_EQ(rightLabel(), c.right);
        // Play from the home view writes them again, the same way.
        level->setUI();
        EXPECT_EQ(leftLabel(), c.left);
        EXPECT_EQ(rightLabel(), c.right);
    }
}

TEST_F(CoreTest, CompletingTheLastSceneWrapsToLevel1InTheNextLoop) {
    openLevel(10);
    LevelManager::instance->levelComplete();
    // Level and loop are stored together on completion, so a quit on the result
    // screen cannot send the player back a whole loop.
    EXPECT_EQ(keys::currentLevel.get(-1), 1);
    // The key was absent before, so completing scene 10 counts as the end of the first loop and
    // stores 1.
    EXPECT_EQ(keys::loopCount.get(-1), 1);
    EXPECT_EQ(keys::newLevel.get(-1), 1);

    LevelManager::instance->advanceToNextLevel();
    EXPECT_EQ(keys::loopCount.get(-1), 1) << "not raised twice";
    Engine::runFrames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Level1");
    ASSERT_TRUE(LevelManager::instance);
    // Scene 1 in loop 1 plays as 1 * 10 + 1 = 11, so the numbering runs on from 10 without a jump.
    EXPECT_EQ(LevelManager::instance->playingLevelNum, 11);
    EXPECT_EQ(leftLabel(), "11");
    EXPECT_EQ(rightLabel(), "12");
}

TEST_F(CoreTest, CompletingAMiddleSceneGoesOnInTheSameLoop) {
    keys::loopCount.set(1);
    openLevel(4);
    LevelManager::instance->levelComplete();
    EXPECT_EQ(keys::currentLevel.get(-1), 5);
    LevelManager::instance->advanceToNextLevel();
    Engine::runFrames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Level5");
    EXPECT_EQ(keys::loopCount.get(-1), 1);
    // The key is written when the last scene wraps, as in the test above, and stays absent for a
    // scene in the middle.
    EXPECT_FALSE(Prefs::hasKey(keys::newLevel));
    EXPECT_EQ(LevelManager::instance->playingLevelNum, 15);
}

TEST_F(CoreTest, LevelCompleteFlagReachesTheClassLevelCopyNextFrame) {
    openLevel(2);
    EXPECT_FALSE(LevelManager::isLevelComplete);
    LevelManager::instance->levelComplete();
    // `levelComplete` sets the instance's flag, and the static copy is refreshed by a frame. Code
    // that reads the static in the same frame still sees false.
    EXPECT_FALSE(LevelManager::isLevelComplete);
    Engine::runFrames(1);
    EXPECT_TRUE(LevelManager::isLevelComplete);
    // A new level scene starts clear.
    LevelManager::instance->advanceToNextLevel();
    Engine::runFrames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Level3");
    // A static outlives its scene, so the new level has to clear it or it would start out as
    // already completed.
    EXPECT_FALSE(LevelManager::isLevelComplete);
}

TEST_F(CoreTest, ProgressionEventNamesCarryThePlayingLevel) {
    openLevel(7);
    EXPECT_TRUE(log.contains("GA Level Start : 7"));
    GameManager::instance->GameOver();
    LevelManager::instance->levelComplete();
    EXPECT_TRUE(log.contains("GA Level Complete : 7"));
    // The size is asserted first, as the indexing below would otherwise run past the end. No
    // frames run between the calls, so each event is sent at once and the order is that of the
    // calls.
    ASSERT_EQ(Analytics::sent().size(), 3u);
    EXPECT_EQ(Analytics::sent()[0].status, ProgressionStatus::Start);
    EXPECT_EQ(Analytics::sent()[0].name, "Start_Level_7");
    EXPECT_EQ(Analytics::sent()[1].status, ProgressionStatus::Fail);
    // The fail name has no underscore before the number, unlike the other two. The strings are
    // compared exactly, so this difference counts.
    EXPECT_EQ(Analytics::sent()[1].name, "Failed_Level7");
    EXPECT_EQ(Analytics::sent()[2].status, ProgressionStatus::Complete);
    EXPECT_EQ(Analytics::sent()[2].name, "completed_Level_7");
}

TEST_F(CoreTest, FirstSceneOpensTheStoredLevelInTheHomeView) {
    struct Case {
        int stored; // 0: nothing stored
        int levelToPlay;
        const char* opens;
        bool fallbackLine;
    };
    // A nonzero `levelToPlay` wins over the stored level: stored 4 with 2 opens Level2. Numbers
    // outside 1 to 10, from either source, open Level1 and log the fallback line. Nothing stored
    // also opens Level1, but without that line.
    const Case cases[] = {
        {0, 0, "Level1", false}, {4, 0, "Level4", false}, {10, 0, "Level10", false}, {4, 2, "Level2", false},
        {11, 0, "Level1", true}, {-3, 0, "Level1", true}, {0, 42, "Level1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", levelToPlay " + std::to_string(c.levelToPlay));
        Engine::reset();
        // The preferences and the log would otherwise carry over from the case before, and its
        // stored level or fallback line would spoil this one.
        Prefs::deleteAll();
        log.clear();
        if (c.stored != 0) keys::currentLevel.set(c.stored);
        // Starts at 0 so that the 1 expected below must have been written on the way to the level.
        keys::home.set(0);
        setup().levelToPlay = c.levelToPlay;
        useBuildList();
        ASSERT_TRUE(SceneManager::loadSceneNow("FirstScene"));
        Engine::runFrames(2);
        EXPECT_EQ(SceneManager::activeSceneName(), c.opens);
        EXPECT_EQ(keys::home.get(-1), 1);
        EXPECT_EQ(log.count("is not in the build; loading Level1"), c.fallbackLine ? 1 : 0);
        EXPECT_EQ(log.errorCount(), 0);
    }
}

TEST_F(CoreTest, FirstSceneLoaderCanStartFromEmptyPreferences) {
    keys::currentLevel.set(5);
    keys::bestScore.set(900);
    setup().resetPlayerPrefs = true;
    useBuildList();
    ASSERT_TRUE(SceneManager::loadSceneNow("FirstScene"));
    Engine::runFrames(2);
    // Level1 instead of the stored Level5 shows that the preferences are emptied before the loader
    // reads the level.
    EXPECT_EQ(SceneManager::activeSceneName(), "Level1");
    EXPECT_FALSE(Prefs::hasKey(keys::bestScore));
}

TEST_F(CoreTest, QuittingAfterACompletedRunFinalizesTheScoreOnceMore) {
    openLevel(1);
    // The fixture's scenes hold no such controller, and its `isLevelComplete` decides whether
    // quitting finalizes the score.
    auto* top = GameObject::create("Top")->addComponent<MovementController>();
    ScoreManager* score = ScoreManager::instance;
    score->totalScore = 40;
    Engine::quit();
    EXPECT_EQ(score->finalScore, 0) << "a run still going is not finalized";
    top->isLevelComplete = true;
    Engine::quit();
    EXPECT_EQ(score->finalScore, 40);
    EXPECT_EQ(keys::bestScore.get(), 40);
}

TEST_F(CoreTest, LevelNumberStopsAtTheLimitAfterVeryManyLoops) {
    // Times 10 levels this is over 7 billion, far beyond an int. The next number is held at
    // INT_MAX and the playing one at one less, so the two still differ by 1.
    keys::loopCount.set(INT_MAX / 3);
    openLevel(4);
    EXPECT_EQ(LevelManager::instance->nextLevelNum, INT_MAX);
    EXPECT_EQ(LevelManager::instance->playingLevelNum, INT_MAX - 1);
    Engine::reset();
    keys::loopCount.set(INT_MAX);
    openLevel(10);
    // Completing the last scene normally raises the loop count, which here would overflow.
    LevelManager::instance->levelComplete();
    EXPECT_EQ(keys::loopCount.get(), INT_MAX) << "the loop count stays at its limit";
}
