// The home view of a real level scene: upgrade cards, the offline-earnings
// pop-up with its rewarded double, the display name and the buttons, played
// through the harness's pointer path with the wall clock set by the test.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "content/interface/HomeView.h"
#include "content/interface/HouseAdCards.h"
#include "content/interface/LevelInterface.h"
#include "content/interface/RosterButton.h"
#include "content/interface/ScreenNotice.h"
#include "core/GlobalValues.h"
#include "core/LevelManager.h"
#include "core/NumberText.h"
#include "core/ScoreManager.h"
#include "core/SoundManager.h"
#include "core/StoredKeys.h"
#include "home/FirstScreenManager.h"
#include "home/OffTimeCalculator.h"
#include "opponents/CheckPositionManager.h"
#include "opponents/PlayerFacialExpressions.h"
#include "opponents/RankPalletsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Settings.h"
#include "platform/core/WallClock.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/RewardBasedVideoAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "promo/AppPromoCanvas.h"
#include "roster/PlayerData.h"
#include "roster/PlayerList.h"
#include "services/AdsHandler.h"
#include "services/JCBridge.h"
#include "testing/GameHarness.h"
#include "ui/UIManager.h"

using namespace spin;

namespace {

// Plays the home view of a level scene through the harness and checks its labels, buttons, pop-ups
// and stored values. Each test begins with a fresh process, an empty data folder and a fixed
// clock. It then stores what the case needs, such as a quit time, before starting the game,
// because the home view reads it while it is set up. After that the test clicks or calls the view,
// steps some frames and compares the labels with the preferences. A load replaces the view, so
// home() is asked again instead of keeping an old pointer.
const DateTime today(2026, 3, 10, 10, 0, 0);

void storeQuitTime(const DateTime& t) {
    const int v[6] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
    for (int i = 0; i < 6; ++i) keys::offTime[i].set(v[i]);
}

class HomeScreen : public testing::Test {
protected:
    void SetUp() override { fresh(); }

    // A fresh process with an empty data folder, the clock at `today`, and
    // today's daily reward taken so that its panel stays out of the way.
    void fresh() {
        game_.reset();
        game_ = std::make_unique<GameHarness>();
        WallClock::setFixed(today);
        keys::receivedRewardDayNum.set(1);
    }
    GameHarness& game() { return *game_; }

    // Starts the game as the binary does and runs the home view's first frames.
    void start() {
        ASSERT_TRUE(game().startGame());
        game().step(2);
        ASSERT_NE(home(), nullptr);
    }
    FirstScreenManager* home() { return FirstScreenManager::instance.get(); }
    std::string text(const Ref<Text>& t) { return t ? t->text : "<none>"; }
    void setMoney(int amount) {
        ScoreManager* score = ScoreManager::instance.get();
        score->creditEarnings(amount - score->TotalEarnings());
        game().step(); // the buy buttons follow the balance after the frame's updates
    }
    int money() { return keys::money.get(); }
    bool popUpShown() { return home()->offlinePopUp && home()->offlinePopUp->activeInHierarchy(); }

    std::unique_ptr<GameHarness> game_;
};

TEST_F(HomeScreen, FirstStartShowsEveryUpgradeAtLevelOneForTenAndNoPopUp) {
    start();
    FirstScreenManager* h = home();
    EXPECT_EQ(text(h->topSpeedLevel), "1");
    EXPECT_EQ(text(h->topSpeedValue), "120 mph");
    EXPECT_EQ(text(h->boostPowerLevel), "1");
    EXPECT_EQ(text(h->boostPowerValue), "6.0 Gs");
    EXPECT_EQ(text(h->earningIncrementLevel), "1");
    EXPECT_EQ(text(h->earningIncrementValue), "$600/hr");
    for (const Ref<Text>* cost : {&h->SpeedCost, &h->boostCost, &h->incrementCost}) EXPECT_EQ(text(*cost), "$10");
    EXPECT_EQ(text(h->totalEarnings), "$0");
    EXPECT_FALSE(popUpShown());
    EXPECT_EQ(keys::runningScore.get(-1), 0);
    // The help hint waits three seconds.
    EXPECT_FALSE(h->slider->activeSelf());
    game().runSeconds(3.1f);
    EXPECT_TRUE(h->slider->activeSelf());
}

TEST_F(HomeScreen, BuyingTopSpeedWithExactlyItsPriceLeavesNothingAndShowsLevelTwo) {
    start();
    setMoney(10);
    ASSERT_TRUE(game().hasButton(homeButtons::BUY_SPEED));
    ASSERT_TRUE(game().click(homeButtons::BUY_SPEED));
    FirstScreenManager* h = home();
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(text(h->totalEarnings), "$0");
    EXPECT_EQ(text(h->topSpeedLevel), "2");
    EXPECT_EQ(text(h->topSpeedValue), "140 mph");
    EXPECT_EQ(text(h->SpeedCost), "$210");
    EXPECT_EQ(keys::topSpeed.level.get(0), 2);
    EXPECT_EQ(keys::topSpeed.currentValue.get(0), 140);
    EXPECT_EQ(keys::topSpeed.cost.get(), 210);
    EXPECT_TRUE(Prefs::hasKey(keys::topSpeed.unlocked));
    EXPECT_FALSE(game().hasButton(homeButtons::BUY_SPEED)) << "$0 does not buy the next level";
    // The others are untouched.
    EXPECT_EQ(text(h->boostPowerLevel), "1");
    EXPECT_EQ(text(h->earningIncrementValue), "$600/hr");

    // The bought level and its value come back with the next home view.
    keys::home.set(1);
    ASSERT_TRUE(game().loadLevel(1));
    game().step(2);
    EXPECT_EQ(text(home()->topSpeedLevel), "2");
    EXPECT_EQ(text(home()->topSpeedValue), "140 mph");
    EXPECT_EQ(text(home()->SpeedCost), "$210");
}

TEST_F(HomeScreen, PricesAndValuesClimbLevelByLevelUpToTheBound) {
    start();
    setMoney(100000);
    // Earning amount has no bound; boost power stops at level 4, its price then reads MAX.
    const std::vector<int> prices{10, 210, 510, 910, 1410, 2010};
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const std::string price = numberText::money(prices[i]);
        EXPECT_EQ(text(home()->boostCost), i < 3 ? price : "MAX") << "level " << i + 1;
        EXPECT_EQ(text(home()->incrementCost), price) << "level " << i + 1;
        home()->buyBoost();
        home()->buyEarningIncrement();
    }
    EXPECT_EQ(money(), 100000 - (10 + 210 + 510) - (10 + 210 + 510 + 910 + 1410 + 2010));
    EXPECT_EQ(text(home()->boostPowerLevel), "4");
    EXPECT_EQ(text(home()->boostPowerValue), "36.0 Gs");
    EXPECT_EQ(text(home()->earningIncrementLevel), "7");
    EXPECT_EQ(text(home()->earningIncrementValue), "$900/hr");
}

TEST_F(HomeScreen, ABalanceBelowThePriceGreysTheButtonAndEqualAllowsBuying) {
    start();
    struct Case {
        int balance;
        bool buyable;
    };
    for (const Case c : {Case{0, false}, Case{9, false}, Case{10, true}, Case{11, true}}) {
        setMoney(c.balance);
        for (GameObject* button :
             {home()->buySpeedButton.get(), home()->buyBoostButton.get(), home()->buyEarningIncrementButton.get()}) {
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getComponent<Button>()->interactable, c.buyable) << c.balance << " " << button->name;
            const Color tint = button->getComponent<Image>()->color;
            EXPECT_EQ(tint.r == 1.0f && tint.g == 1.0f && tint.b == 1.0f, c.buyable)
                << c.balance << " " << button->name;
        }
    }
    setMoney(9);
    game().click(homeButtons::BUY_EARNING);
    EXPECT_EQ(money(), 9) << "a grey button does not buy";
    EXPECT_EQ(text(home()->earningIncrementLevel), "1");
}

// A damaged save can leave an upgrade at the top of int: buying it again stays there.
TEST_F(HomeScreen, AnUpgradeAtTheTopOfIntStaysThere) {
    start();
    FirstScreenManager::UpgradeItem item;
    item.level = INT_MAX;
    item.incrementValue = 1;
    item.cost = INT_MAX - 50;
    const FirstScreenManager::UpgradeItem bought = home()->BuyUpgrade(item);
    EXPECT_EQ(bought.level, INT_MAX);
    EXPECT_EQ(bought.cost, INT_MAX);
}

TEST_F(HomeScreen, OfflinePopUpNeedsThreeMinutesAndPaysTenAMinute) {
    struct Case {
        DateTime quit;
        bool shown;
        const char* amount;
        const char* twice;
    };
    const Case cases[] = {
        {DateTime(2026, 3, 10, 9, 58, 0), false, "", ""},
        {DateTime(2026, 3, 10, 9, 57, 0), true, "$30", "$60"},
        {DateTime(2026, 3, 8, 10, 0, 0), true, "$28,800", "$57,600"},
        {DateTime(2026, 2, 10, 10, 0, 0), true, "$403,200", "$806,400"}, // a month away
        {DateTime(2026, 3, 10, 10, 5, 0), false, "", ""},                // the clock was set back
    };
    for (const Case& c : cases) {
        fresh();
        storeQuitTime(c.quit);
        ASSERT_TRUE(game().startGame());
        game().step(2);
        FirstScreenManager* h = home();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->offlinePopUp->activeInHierarchy(), c.shown) << c.quit.toText();
        if (!c.shown) continue;
        EXPECT_EQ(text(h->offlineEarningText), c.amount) << c.quit.toText();
        EXPECT_EQ(text(h->doubleOfflineEarningText), c.twice) << c.quit.toText();
    }
}

TEST_F(HomeScreen, OfflineEarningsAcrossAMonthBoundaryCountTheRealTimeAway) {
    WallClock::setFixed(DateTime(2026, 2, 1, 1, 0, 0));
    storeQuitTime(DateTime(2026, 1, 31, 23, 0, 0));
    start();
    EXPECT_EQ(OffTimeCalculator::instance->offlineMinutes, 120);
    ASSERT_TRUE(popUpShown());
    EXPECT_EQ(text(home()->offlineEarningText), "$1,200");
}

TEST_F(HomeScreen, CollectPaysOnceAndThePopUpDoesNotReturnInTheSameProcess) {
    storeQuitTime(DateTime(2026, 3, 10, 9, 55, 0));
    start();
    ASSERT_TRUE(popUpShown());
    ASSERT_TRUE(game().click(homeButtons::OFFLINE_COLLECT));
    EXPECT_EQ(money(), 50);
    EXPECT_FALSE(popUpShown());
    EXPECT_EQ(home()->earnedAmt, 0);
    EXPECT_EQ(OffTimeCalculator::instance->offlineMinutes, 0);
    EXPECT_FALSE(game().click(homeButtons::OFFLINE_COLLECT));
    EXPECT_EQ(money(), 50);

    keys::home.set(1);
    ASSERT_TRUE(game().loadLevel(1));
    game().step(2);
    EXPECT_FALSE(popUpShown());
    EXPECT_EQ(money(), 50);
}

// The house video of the local ads service: it loads a second after the
// game starts, pays after its countdown, and closes from its close button.
TEST_F(HomeScreen, RewardedDoublePaysTwiceOnlyWhenTheVideoWasWatched) {
    struct Case {
        float watchSeconds; // before the close button is pressed
        int paid;
    };
    for (const Case c : {Case{6, 60}, Case{1, 0}}) {
        fresh();
        storeQuitTime(DateTime(2026, 3, 10, 9, 57, 0));
        ASSERT_TRUE(game().startGame());
        game().runSeconds(1.5f); // the video loads
        ASSERT_TRUE(popUpShown());
        ASSERT_TRUE(game().click(homeButtons::OFFLINE_DOUBLE));
        ASSERT_TRUE(game().find(HouseAdCards::REWARDED)->activeInHierarchy());
        game().runSeconds(c.watchSeconds);
        EXPECT_TRUE(popUpShown()) << "the pop-up waits for the video's outcome";
        ASSERT_TRUE(game().click(HouseAdCards::CLOSE));
        game().step(2);
        EXPECT_EQ(money(), c.paid) << c.watchSeconds;
        EXPECT_FALSE(popUpShown());
        EXPECT_EQ(JCBridge::rewardVideoStatus.get(), JCBridge::RewardVideoStatus::none);
        EXPECT_EQ(game().sceneName(), "Level1");
        EXPECT_FALSE(SceneManager::loadPending()) << "the result screens' double did not take it";
        game().step(5);
        EXPECT_EQ(money(), c.paid) << "paid once";
    }
}

// An outcome left over from an earlier video (one closed early on a result
// screen) is not the outcome of the x2 press: with no video to open, the
// pop-up stays up and says so; the next video that opens decides alone.
TEST_F(HomeScreen, AStaleVideoOutcomeDoesNotCloseTheOfflinePopUp) {
    storeQuitTime(DateTime(2026, 3, 10, 9, 57, 0));
    Settings::current().simulateNoNetwork = true;
    ASSERT_TRUE(game().startGame());
    game().runSeconds(1.5f);
    ASSERT_TRUE(popUpShown());
    JCBridge::rewardVideoStatus = JCBridge::RewardVideoStatus::dontGiveReward;
    int unavailable = 0;
    Subscription id = JCBridge::OnRewardVideoUnavailable.subscribe([&] { ++unavailable; });
    ASSERT_TRUE(game().click(homeButtons::OFFLINE_DOUBLE));
    game().step(3);
    EXPECT_TRUE(popUpShown()) << "no video opened: nothing decided";
    EXPECT_EQ(unavailable, 1);
    EXPECT_EQ(ScreenNotice::shown(), ScreenNotice::NO_VIDEO) << "the player is told";
    EXPECT_EQ(home()->earnedAmt, 30);
    EXPECT_EQ(JCBridge::rewardVideoStatus.get(), JCBridge::RewardVideoStatus::none) << "the press cleared it";
    id.reset();

    // The network is back: the video loads, is watched to its end and pays.
    Settings::current().simulateNoNetwork = false;
    ASSERT_TRUE(game().runUntil(
        [] {
            return AdsHandler::instance && AdsHandler::instance->rewardBasedVideo &&
                   AdsHandler::instance->rewardBasedVideo->isLoaded();
        },
        12));
    ASSERT_TRUE(game().click(homeButtons::OFFLINE_DOUBLE));
    game().runSeconds(6);
    ASSERT_TRUE(game().click(HouseAdCards::CLOSE));
    game().step(2);
    EXPECT_EQ(money(), 60);
    EXPECT_FALSE(popUpShown());
}

TEST_F(HomeScreen, NoStoredQuitTimeOrAnUnreadableOneShowsNoPopUp) {
    start();
    EXPECT_EQ(OffTimeCalculator::instance->isTimeCorrect, 0);
    EXPECT_FALSE(popUpShown());

    fresh();
    // Month 13 and day 40 are stored as plain numbers, and reading them back as a date is what
    // fails.
    storeQuitTime(DateTime(2026, 13, 40, 10, 0, 0));
    ASSERT_TRUE(game().startGame());
    game().step(2);
    EXPECT_EQ(OffTimeCalculator::instance->isTimeCorrect, 0);
    EXPECT_FALSE(home()->offlinePopUp->activeInHierarchy());
    EXPECT_TRUE(game().log().contains("is not a date"));
}

TEST_F(HomeScreen, AnEmptyNameFieldStoresAndShowsYou) {
    ASSERT_TRUE(game().startGame());
    game().step(2);
    EXPECT_EQ(keys::playerName.get(), "You");
    EXPECT_EQ(home()->playerName, "You");
    // The plate over the player's own top, in the home view.
    ASSERT_NE(PlayerFacialExpressions::instance.get(), nullptr);
    TextMesh* plate = PlayerFacialExpressions::instance->playerNameText.get();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(home()->playerNameText.get(), plate);
    EXPECT_EQ(plate->text, "You");

    UIManager::instance->playerNameField->setText("Mia");
    ASSERT_TRUE(game().click(buttons::PLAY));
    EXPECT_TRUE(GlobalValues::gameStarted);
    EXPECT_EQ(keys::playerName.get(), "Mia");
    // The run just started carries the new name on the plate and the board.
    EXPECT_EQ(plate->text, "Mia");
    ASSERT_NE(RankPalletsManager::instance.get(), nullptr);
    EXPECT_EQ(RankPalletsManager::instance->namesAsPerPositions.at(
                  static_cast<std::size_t>(CheckPositionManager::oppLength.get())),
              "Mia");
    game().runSeconds(0.5f);
    EXPECT_EQ(RankPalletsManager::instance->nameLabels[4]->text, "Mia");
    EXPECT_EQ(keys::help.get(), 1);
    EXPECT_TRUE(AppPromoCanvas::MenuButtonsClicked.get());
}

TEST_F(HomeScreen, ABossLevelWritesSecondOnThePositionPlate) {
    ASSERT_GE(game().levelCount(), 2);
    // A loop count and level scene whose displayed number is a multiple of 6.
    const int levels = game().levelCount();
    int loop = 0, scene = 0;
    for (int l = 0; l < 6 && scene == 0; ++l)
        for (int s = 1; s <= levels; ++s)
            if ((l * levels + s) % 6 == 0) {
                loop = l;
                scene = s;
                break;
            }
    ASSERT_GT(scene, 0);
    keys::loopCount.set(loop);
    keys::home.set(1);
    // The plate over the player's own top, which the race set-up numbers too.
    const auto plate = [] { return PlayerFacialExpressions::instance->playerPosText->text; };
    ASSERT_TRUE(game().loadLevel(scene));
    game().step(30);
    ASSERT_EQ(LevelManager::instance->playingLevelNum % 6, 0);
    ASSERT_NE(PlayerFacialExpressions::instance.get(), nullptr);
    EXPECT_EQ(home()->playerPosText.get(), PlayerFacialExpressions::instance->playerPosText.get());
    EXPECT_EQ(plate(), "2nd");

    keys::loopCount.set(0);
    keys::home.set(1);
    ASSERT_TRUE(game().loadLevel(1));
    game().step(30);
    ASSERT_EQ(CheckPositionManager::oppLength, 4);
    EXPECT_EQ(plate(), "5th. ") << "not a boss level: the last of five";
}

TEST_F(HomeScreen, TheRosterButtonOpensTheSelectionScene) {
    start();
    // Gives earlier sounds time to end. The source must be silent before the click, or the check
    // after it would prove nothing.
    game().runSeconds(1);
    AudioSource* fx = SoundManager::instance->soundFx.get();
    ASSERT_NE(fx, nullptr);
    ASSERT_FALSE(fx->isPlaying());
    ASSERT_TRUE(game().click(rosterButtons::ROSTER));
    // Checked before the next step, because that frame already opens the other scene.
    EXPECT_TRUE(fx->isPlaying()) << "the button's click";
    game().step();
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
}

// One picture of the chosen top on the home view, the portrait in the
// roster button, and no roster model beside it (the top on the road is the race's own).
TEST_F(HomeScreen, TheChosenTopShowsOnceBesideTheRoad) {
    keys::selectedPlayer.set(2);
    start();
    game().runSeconds(0.5f);
    EXPECT_EQ(GameObject::findObjectsOfType<PlayerData>().size(), 0u) << "no roster model on show";
    GameObject* portrait = game().find("SelectedPortrait");
    ASSERT_NE(portrait, nullptr);
    ASSERT_NE(PlayerList::instance.get(), nullptr);
    EXPECT_EQ(portrait->getComponent<RawImage>()->texture, PlayerList::instance->players[1]->characterTexture);
}

} // namespace
