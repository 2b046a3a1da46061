// The daily reward panel of the real home view: which tiles it shows for the
// streak, one claim per streak day, the coins credited, and when it opens.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "content/interface/HomeView.h"
#include "core/ScoreManager.h"
#include "core/StoredKeys.h"
#include "daily/DailyReward.h"
#include "daily/DailyRewardHandler.h"
#include "home/FirstScreenManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/WallClock.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "roster/PlayerPresfManager.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {

// Opens the real home view on a fixed day and checks the daily reward panel against stored
// streaks. Each test first stores the streak's start, its length and the last day claimed, or
// leaves them unset for a first day. Opening the home view then works out today's streak day,
// builds the tiles and decides whether to show the panel. A claim is checked through the stored
// money and the stored claimed day.
const DateTime today(2026, 3, 10, 18, 0, 0);

class DailyPanel : public testing::Test {
protected:
    // The clock is fixed before a test opens the home view, so the streak day does not depend on
    // when the tests run.
    void SetUp() override { WallClock::setFixed(today); }

    // A streak of `streak` days that began `daysAgo` days before today.
    void streakOf(int streak, int daysAgo, int received) {
        // The stored date is the first day of the streak, not the last visit: a streak that began
        // 2 days ago makes today day 3.
        keys::previousDateTime.set(today.addDays(-daysAgo).toText());
        keys::consecutiveDay.set(streak);
        keys::receivedRewardDayNum.set(received);
    }
    // ASSERT macros work only in functions returning void, so the handler is left in the member
    // for the test to use. The wait gives the panel time to open.
    void openHome(float seconds = 1.6f) {
        ASSERT_TRUE(game.startGame());
        ASSERT_NE(FirstScreenManager::instance.get(), nullptr);
        // Inactive objects are searched too, so the handler is found even while its panel is
        // hidden.
        handler = FirstScreenManager::instance->gameObject().getComponentInChildren<DailyRewardHandler>(true);
        ASSERT_NE(handler, nullptr);
        game.runSeconds(seconds);
    }
    bool panelShown() const {
        // The panel counts as shown only when the background's parent is active and the handler's
        // image is enabled; closing turns off the image.
        Transform* panel = handler->bg->transform().parent();
        return panel->gameObject().activeInHierarchy() && handler->rawImage->enabled();
    }
    std::vector<DailyReward*> tiles() const {
        std::vector<DailyReward*> out;
        Transform& bg = handler->bg->transform();
        // Tiles keep their child order, so index 0 is day 1, and children without a reward
        // component are left out.
        for (int i = 0; i < bg.childCount(); ++i)
            if (auto* r = bg.child(i)->gameObject().getComponent<DailyReward>()) out.push_back(r);
        return out;
    }
    static std::string label(DailyReward* r) { return r->label() ? r->label()->text : "<none>"; }
    static bool claimShown(DailyReward* r) { return r->claim->gameObject().activeSelf(); }
    static bool doneShown(DailyReward* r) { return r->done->gameObject().activeSelf(); }

    GameHarness game;
    DailyRewardHandler* handler = nullptr;
};

TEST_F(DailyPanel, FirstDayOffersTenAndTwoTapsPayOnce) {
    int received = 0, closed = 0, coins = 0;
    Subscription r1 = DailyRewardHandler::OnRewardRecieved.subscribe([&](int c) {
        ++received;
        coins = c;
    });
    Subscription r2 = DailyRewardHandler::OnRewardClosed.subscribe([&] { ++closed; });
    openHome();
    EXPECT_TRUE(game.log().contains("Reward"));
    ASSERT_TRUE(panelShown());
    const std::vector<DailyReward*> t = tiles();
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[0]->text_day->text, "Day\n1");
    EXPECT_EQ(t[6]->text_reward->text, "+130");
    EXPECT_EQ(label(t[0]), "Today");
    EXPECT_TRUE(claimShown(t[0]));
    EXPECT_FALSE(doneShown(t[0]));
    EXPECT_EQ(label(t[1]), "Tomorrow");
    // This looks at the tick's own enabled state, while doneShown looks at whether its object is
    // active. The two are separate.
    EXPECT_FALSE(t[1]->done->enabled());
    EXPECT_FLOAT_EQ(t[1]->gameObject().getComponent<CanvasGroup>()->alpha, 0.6f);
    EXPECT_EQ(label(t[2]), "");
    EXPECT_FALSE(claimShown(t[2]));
    EXPECT_EQ(handler->rewardCoins, 10);

    game.runSeconds(0.5f); // the panel has scaled in
    ASSERT_TRUE(game.click(homeButtons::DAILY_CLAIM));
    EXPECT_EQ(keys::money.get(), 10);
    EXPECT_EQ(keys::receivedRewardDayNum.get(), 1);
    EXPECT_TRUE(doneShown(t[0]));
    EXPECT_FALSE(claimShown(t[0]));
    EXPECT_TRUE(doneShown(t[1]));
    // The claim button is hidden by now, so the second tap is made by calling the handler
    // directly.
    handler->ClaimReward();
    EXPECT_EQ(keys::money.get(), 10) << "the second tap is ignored";

    // The claim is paid at once, but the events are checked after the panel has had time to close.
    // Each must have come exactly once.
    game.runSeconds(2.2f);
    EXPECT_EQ(received, 1);
    EXPECT_EQ(coins, 10);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(handler->rawImage->enabled());
    EXPECT_EQ(keys::money.get(), 10);
    EXPECT_EQ(FirstScreenManager::instance->totalEarnings->text, "$10");

    // The same day again: the reward is taken. The first load after the
    // close does not ask; the next one asks and only logs.
    game.log().clear();
    // Without 1 stored here the level would open straight into gameplay, with no home view to ask
    // about the reward.
    keys::home.set(1);
    ASSERT_TRUE(game.loadLevel(1));
    game.runSeconds(1.6f);
    EXPECT_FALSE(game.log().contains("alereadyRewarded"));
    keys::home.set(1);
    ASSERT_TRUE(game.loadLevel(1));
    // The load replaced the home view, so the old handler pointer must not be used again.
    handler = FirstScreenManager::instance->gameObject().getComponentInChildren<DailyRewardHandler>(true);
    game.runSeconds(1.6f);
    // The text gives the last claimed day and then the streak day, both 1 here.
    EXPECT_TRUE(game.log().contains("alereadyRewarded 1d 1"));
    EXPECT_FALSE(panelShown());
    r1.reset();
    r2.reset();
}

// With or without the score keeper, a balance at the top of int stays there.
TEST_F(DailyPanel, TheRewardOnABalanceAtTheTopStaysAtTheTop) {
    for (const bool withScoreKeeper : {true, false}) {
        SCOPED_TRACE(withScoreKeeper ? "score keeper" : "bare home view");
        // Clears the day claimed in the first pass, so that the second pass is offered a reward
        // again.
        Prefs::deleteAll();
        // Only 3 coins of room are left for a reward of 10, so a plain sum would pass the limit by
        // 7.
        keys::money.set(INT_MAX - 3);
        openHome();
        if (!withScoreKeeper && ScoreManager::instance) destroy(ScoreManager::instance.get());
        // Gives the removal of the score keeper time to take effect before the check that it is
        // gone.
        game.runSeconds(0.5f);
        ASSERT_EQ(ScoreManager::instance.get() != nullptr, withScoreKeeper);
        handler->ClaimReward();
        EXPECT_EQ(keys::money.get(), INT_MAX);
    }
}

TEST_F(DailyPanel, ANewStreakDayShowsThePastDaysTickedAndPaysThatDay) {
    // Day 2 was claimed yesterday; today the check makes it day 3, after the
    // tiles were first built for day 2.
    streakOf(2, 2, 2);
    openHome();
    ASSERT_EQ(PlayerPresfManager::consecutiveDay.get(), 3);
    ASSERT_TRUE(panelShown());
    const std::vector<DailyReward*> t = tiles();
    ASSERT_EQ(t.size(), 7u);
    for (int past : {0, 1}) {
        EXPECT_TRUE(doneShown(t[static_cast<std::size_t>(past)])) << past;
        EXPECT_TRUE(t[static_cast<std::size_t>(past)]->done->enabled()) << past;
        EXPECT_FALSE(claimShown(t[static_cast<std::size_t>(past)])) << past;
    }
    EXPECT_EQ(label(t[2]), "Today");
    EXPECT_EQ(label(t[3]), "Tomorrow");
    // The amount must belong to day 3, not to the day 2 that was stored when the view opened.
    EXPECT_EQ(handler->rewardCoins, 50);
    game.runSeconds(0.5f);
    ASSERT_TRUE(game.click(homeButtons::DAILY_CLAIM));
    EXPECT_EQ(keys::money.get(), 50);
    EXPECT_EQ(keys::receivedRewardDayNum.get(), 3);
}

TEST_F(DailyPanel, AStreakAboveSevenBuildsNothingAndStaysHidden) {
    // Begun 7 days ago, so today is day 8 and the stored length still holds. Day 8 differs from
    // the claimed day 7, yet there is no tile for it and the panel stays hidden.
    streakOf(8, 7, 7);
    openHome();
    EXPECT_EQ(PlayerPresfManager::consecutiveDay.get(), 8);
    EXPECT_TRUE(tiles().empty());
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(game.log().contains("alereadyRewarded 7d 8"));
    // A direct call must pay nothing either, as no tile has set a reward.
    handler->ClaimReward();
    EXPECT_EQ(keys::money.get(), 0);
}

TEST_F(DailyPanel, TheDayAlreadyClaimedOnlyLogs) {
    // Begun yesterday, so today is day 2, the same as the last claimed day.
    streakOf(2, 1, 2);
    openHome();
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(game.log().count("alereadyRewarded 2d 2"), 1);
    // The line break matters: "alereadyRewarded" also contains "Reward", but only the offer's own
    // line ends right after it.
    EXPECT_FALSE(game.log().contains("Reward\n"));
    EXPECT_EQ(PlayerPresfManager::consecutiveDay.get(), 2);
}

} // namespace
