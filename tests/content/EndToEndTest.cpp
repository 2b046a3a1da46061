// Whole runs, headless, through the real scenes, input path and stored data:
// a level steered by script to its end, the same level steered into a deadly
// block, and the player's path from the first scene to the next level's home view.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "content/interface/LevelInterface.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/LevelManager.h"
#include "core/SceneViewManager.h"
#include "core/ScoreManager.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Analytics.h"
#include "platform/window/Application.h"
#include "player/MovementController.h"
#include "roster/GameStatistics.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"
#include "ui/UIManager.h"

using namespace spin;

namespace {
// Looks through all events sent so far and needs both the status and the exact name to match. The
// names are spelled differently by status, "completed_Level_1" but "Failed_Level1", so a check
// that an event was not sent means something only with the right spelling.
bool sent(ProgressionStatus status, const std::string& name) {
    const auto& events = Analytics::sent();
    return std::any_of(events.begin(), events.end(),
                       [&](const ProgressionEvent& e) { return e.status == status && e.name == name; });
}

// Opens Level1 straight into gameplay, as a restart would.
void startRun(GameHarness& game) {
    // Cleared before the load so that the level opens in play and not in its home view, which
    // would wait for a press on Play.
    keys::home.set(0);
    ASSERT_TRUE(game.loadLevel(1));
    game.step(2);
    // The ASSERT macros need a function returning void. A failure here ends this helper but not
    // the test that called it.
    ASSERT_TRUE(GlobalValues::gameStarted);
}
} // namespace

TEST(EndToEnd, LevelSteeredByScriptReachesLevelComplete) {
    GameHarness game;
    startRun(game);
    Autopilot::install(AutopilotMode::Finish);
    // The limit of 120 s keeps a stuck run from hanging the suite. The condition tests the
    // instance first, since it is asked on every step and the pointer may be empty.
    ASSERT_TRUE(game.runUntil(
        [] { return MovementController::instance && MovementController::instance->isLevelComplete; }, 120))
        << "the top stopped at z " << MovementController::instance->transform().position().z;
    EXPECT_FALSE(GameManager::instance->gameOverFlag);
    // The flag is set when the run is completed, but the result screen follows later, so it is
    // looked for only after a wait.
    game.runSeconds(1.5f);
    EXPECT_TRUE(UIManager::instance->levelCompleteScreen->activeInHierarchy());
    // The fallback of 0 differs from the expected 2, so a key that was never written cannot pass.
    EXPECT_EQ(keys::currentLevel.get(0), 2);
    EXPECT_EQ(GameStatistics::Five_Levels_Passed.value(), 1);
    // The statistic is checked both in memory and in the stored preferences, as the two are read
    // separately.
    EXPECT_EQ(Prefs::getInt(keys::fiveLevelsPassed, 0), 1);
    EXPECT_TRUE(sent(ProgressionStatus::Complete, "completed_Level_1"));
    EXPECT_FALSE(sent(ProgressionStatus::Fail, "Failed_Level1"));
    EXPECT_EQ(GameStatistics::Die_X_Times.value(), 0);
}

TEST(EndToEnd, NothingEndsACompletedRunAsLostWhileTheResultScreenWaits) {
    GameHarness game;
    // This run begins at the first scene and nothing here clicks Play, so the autopilot must also
    // get the level out of its home view.
    game.startGame();
    game.runSeconds(1);
    Autopilot::install(AutopilotMode::Finish);
    ASSERT_TRUE(game.runUntil(
        [] { return MovementController::instance && MovementController::instance->isLevelComplete; }, 120));
    // A whole minute with nobody touching the result screen gives anything still running in the
    // level the time to report a loss.
    game.runSeconds(60);
    EXPECT_TRUE(UIManager::instance->levelCompleteScreen->activeInHierarchy());
    EXPECT_FALSE(UIManager::instance->gameOverScreen->activeInHierarchy());
    EXPECT_FALSE(GameManager::instance->gameOverFlag);
    EXPECT_FALSE(sent(ProgressionStatus::Fail, "Failed_Level1"));
    EXPECT_EQ(GameStatistics::Die_X_Times.value(), 0);
    EXPECT_EQ(Prefs::getInt(keys::dieXTimes, 0), 0);
}

TEST(EndToEnd, LosingTheWindowsFocusMidRunPausesItUnlessTheSettingIsOff) {
    // Each pass builds its own harness, so a pause left by the first pass does not reach the
    // second.
    for (const bool setting : {true, false}) {
        SCOPED_TRACE(setting ? "pause on focus loss" : "setting off");
        GameHarness game;
        Settings::current().pauseOnFocusLoss = setting;
        startRun(game);
        game.runSeconds(1);
        Application::isFocused = false;
        game.step(2);
        EXPECT_EQ(UIManager::instance->pauseScreen->activeSelf(), setting);
        // With the setting on, the pause also stops game time. With it off, time must go on at
        // full speed, not just without a pause screen.
        EXPECT_EQ(Time::timeScale, setting ? 0.0f : 1.0f);
        // Coming back leaves the pause screen up until the player resumes.
        Application::isFocused = true;
        game.step(2);
        EXPECT_EQ(UIManager::instance->pauseScreen->activeSelf(), setting);
    }
}

TEST(EndToEnd, LevelSteeredIntoADeadlyBlockEndsInGameOver) {
    GameHarness game;
    startRun(game);
    Autopilot::install(AutopilotMode::Crash);
    ASSERT_TRUE(game.runUntil([] { return GameManager::instance->gameOverFlag; }, 60));
    // A death must leave the run marked as dead and not as complete, so the two endings never hold
    // together.
    EXPECT_FALSE(MovementController::instance->isLevelComplete);
    EXPECT_TRUE(MovementController::instance->isDead);
    EXPECT_TRUE(sent(ProgressionStatus::Fail, "Failed_Level1"));
    // The kill slows time to half: the screen waits 2 s of game time.
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
    // The two waits close in on the 2 s delay: at 1.9 s the screen must still be hidden, at 2.1 s
    // it must be up. They count game seconds, because at half speed the same delay lasts twice as
    // long on a clock.
    game.runGameSeconds(1.9f);
    EXPECT_FALSE(UIManager::instance->gameOverScreen->activeInHierarchy());
    game.runGameSeconds(0.2f);
    EXPECT_TRUE(UIManager::instance->gameOverScreen->activeInHierarchy());
    EXPECT_EQ(GameStatistics::Die_X_Times.value(), 1);
    EXPECT_EQ(GameStatistics::Hit_Obstacles_X_Times.value(), 1);
    EXPECT_EQ(keys::currentLevel.get(), 1);
    // The fallback of -1 tells a running score reset to 0 from one that was never stored.
    EXPECT_EQ(keys::runningScore.get(-1), 0);
}

TEST(EndToEnd, FromTheFirstSceneToTheNextLevelsHomeViewWithTheMoneyCredited) {
    GameHarness game;
    keys::receivedRewardDayNum.set(1); // today's reward already taken: no panel over Play
    ASSERT_TRUE(game.startGame());
    EXPECT_EQ(game.sceneName(), "Level1");
    game.runSeconds(1);
    // A second in the home view must not start the run by itself. Only the click on Play may do
    // that.
    EXPECT_FALSE(GlobalValues::gameStarted);
    ASSERT_TRUE(game.click(buttons::PLAY));
    ASSERT_TRUE(GlobalValues::gameStarted);

    Autopilot::install(AutopilotMode::Finish);
    Autopilot::instance->enabledInHome = false; // the harness clicks for the player
    ASSERT_TRUE(game.runUntil(
        [] { return UIManager::instance && UIManager::instance->levelCompleteScreen->activeInHierarchy(); }, 120));
    // Read before the click on Collect, because the click leads to the next level, where the
    // manager's final score is no longer this run's.
    const int earned = ScoreManager::instance->finalScore;
    EXPECT_GT(earned, 0) << "no ring was collected on the way";
    // Finishing alone credits nothing. The money is still 0 here and becomes the earned sum only
    // through Collect.
    EXPECT_EQ(keys::money.get(), 0);

    ASSERT_TRUE(game.click(buttons::LC_COLLECT));
    EXPECT_EQ(keys::money.get(-1), earned);
    // Waits for the view manager as well as the scene name, because the checks below read through
    // its instance.
    ASSERT_TRUE(game.runUntil([&] { return game.sceneName() == "Level2" && SceneViewManager::instance; }, 2));
    game.step(3);
    EXPECT_EQ(keys::currentLevel.get(0), 2);
    EXPECT_EQ(LevelManager::instance->playingLevelNum, 2);
    EXPECT_EQ(SceneViewManager::instance->showMainScreen, 1);
    EXPECT_FALSE(GlobalValues::gameStarted);
    EXPECT_TRUE(UIManager::instance->mainScreenCanvas->activeInHierarchy());
    EXPECT_EQ(ScoreManager::instance->totalEarnings, earned);
}

TEST(EndToEnd, ABrokenLevelFileShowsAMessageInsteadOfTheLevel) {
    const std::string dir = testing::TempDir() + "/spinrush-broken-levels";
    std::filesystem::create_directories(dir);
    {
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete on disk before the harness reads the folder.
        std::ofstream(dir + "/level01.json") << R"({"distance": 2000, "opening": "straight", "pieces": []})";
        std::ofstream(dir + "/level02.json") << R"({"distance": 2000, "opening": "straight",
            "pieces": [{"prefab": "noSuchPiece", "position": [0, 0, 100]}]})";
    }
    HarnessOptions options;
    options.levelsDir = dir;
    GameHarness game(options);
    // A broken level still counts: the list is made from the files, and the unknown piece comes to
    // light only when level 2 is loaded.
    EXPECT_EQ(game.levelCount(), 2);
    ASSERT_TRUE(game.loadLevel(2));
    game.step(5);
    EXPECT_EQ(game.log().errorCount(), 1);
    EXPECT_TRUE(game.log().contains("level02.json"));
    // No level may be half built behind the message, so the level scene's manager must not exist.
    EXPECT_EQ(SceneViewManager::instance.get(), nullptr);
    ASSERT_NE(game.find("Message"), nullptr);
    // The message offers a way out to level 1, which must still load after the failure.
    ASSERT_TRUE(game.click("Level1Button"));
    game.step(2);
    EXPECT_EQ(game.sceneName(), "Level1");
}
