// Ads in the real game: the result screen's collect brings up an interstitial
// over the next level, and the double reward is paid through the rewarded
// card only when the video was watched to its end.
#include <gtest/gtest.h>

#include "content/interface/HouseAdCards.h"
#include "content/interface/LevelInterface.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "core/ScoreManager.h"
#include "core/StoredKeys.h"
#include "platform/prefs/Prefs.h"
#include "services/JCBridge.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"
#include "ui/UIManager.h"

using namespace spin;

namespace {

// Plays the first level to its result screen; the run's money, or -1.
int finishFirstLevel(GameHarness& game) {
    keys::receivedRewardDayNum.set(1); // today's reward already taken: no panel over Play
    if (!game.startGame()) return -1;
    game.runSeconds(1);
    if (!game.click(buttons::PLAY)) return -1;
    Autopilot::install(AutopilotMode::Finish);
    Autopilot::instance->enabledInHome = false;
    if (!game.runUntil(
            [] { return UIManager::instance && UIManager::instance->levelCompleteScreen->activeInHierarchy(); }, 120))
        return -1;
    Autopilot::uninstall();
    return ScoreManager::instance->finalScore;
}

bool onResultScreen() {
    return UIManager::instance && UIManager::instance->levelCompleteScreen->activeInHierarchy();
}

TEST(AdsInTheGame, CollectingTheMoneyShowsAnInterstitialOverTheNextLevel) {
    GameHarness game;
    const int earned = finishFirstLevel(game);
    ASSERT_GT(earned, 0);
    ASSERT_TRUE(game.click(buttons::LC_COLLECT));
    ASSERT_TRUE(game.runUntil([&] { return game.sceneName() == "Level2" && SceneViewManager::instance; }, 3));
    game.step(3);
    EXPECT_EQ(keys::money.get(-1), earned);
    ASSERT_NE(game.find(HouseAdCards::INTERSTITIAL), nullptr) << "the card outlives the scene load";
    EXPECT_FALSE(game.click(buttons::PLAY)) << "the card covers the home view";
    ASSERT_TRUE(game.click(HouseAdCards::CLOSE));
    EXPECT_EQ(game.find(HouseAdCards::INTERSTITIAL), nullptr);
    EXPECT_TRUE(game.click(buttons::PLAY));
    EXPECT_TRUE(GlobalValues::gameStarted);
}

TEST(AdsInTheGame, TheDoubleRewardIsPaidOnlyForAVideoWatchedToTheEnd) {
    GameHarness game;
    const int earned = finishFirstLevel(game);
    ASSERT_GT(earned, 0);

    ASSERT_TRUE(game.click(buttons::LC_COLLECT_DOUBLE));
    ASSERT_NE(game.find(HouseAdCards::REWARDED), nullptr);
    game.runSeconds(2);
    ASSERT_TRUE(game.click(HouseAdCards::CLOSE));
    game.step(2);
    EXPECT_EQ(JCBridge::rewardVideoStatus.get(), JCBridge::RewardVideoStatus::dontGiveReward);
    EXPECT_EQ(keys::money.get(), 0) << "a video closed early pays nothing";
    EXPECT_TRUE(onResultScreen()) << "and the player stays on the result screen";
    EXPECT_TRUE(game.hasButton(buttons::LC_COLLECT_DOUBLE));

    game.runSeconds(7); // the next retry loads another video
    ASSERT_TRUE(game.click(buttons::LC_COLLECT_DOUBLE));
    ASSERT_NE(game.find(HouseAdCards::REWARDED), nullptr);
    game.runSeconds(5.5f);
    ASSERT_TRUE(game.click(HouseAdCards::CLOSE));
    EXPECT_EQ(keys::money.get(-1), 2 * earned);
    EXPECT_TRUE(game.runUntil([&] { return game.sceneName() == "Level2"; }, 3))
        << "the double leads on to the next level";
}

} // namespace
