// The home view as a player sees it: the daily reward panel over the view on
// a new streak day, gone once today's reward is claimed; the upgrade cards
// bright when affordable and dimmed when not.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "content/interface/HomeView.h"
#include "core/ScoreManager.h"
#include "core/StoredKeys.h"
#include "platform/core/WallClock.h"
#include "platform/prefs/Prefs.h"

using namespace spin;

namespace {
// The top-speed card's tangerine, at full strength.
bool brightTangerine(Color c) {
    return c.r > 0.85f && c.g > 0.45f && c.g < 0.7f && c.b < 0.25f;
}

const test::Region panelMiddle{0.15f, 0.45f, 0.85f, 0.65f};
const test::Region speedBuyButton{0.06f, 0.92f, 0.30f, 0.98f};

// A fixed date, so the daily reward's day is the same on every run.
class HomeViewRender : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        WallClock::setFixed(DateTime(2026, 3, 10, 18, 0, 0));
    }
};
} // namespace

TEST_F(HomeViewRender, TheDailyPanelCoversTheViewUntilTodaysRewardIsClaimed) {
    ASSERT_TRUE(game_->startGame());
    game_->runSeconds(1.0f); // the panel opens with the scene and scales in
    const int open = test::countPixels(shot("home-daily-panel.png"), panelMiddle, test::isCream);

    ASSERT_TRUE(game_->click(homeButtons::DAILY_CLAIM));
    game_->runSeconds(2.5f);
    const int closed = test::countPixels(shot("home-after-claim.png"), panelMiddle, test::isCream);
    EXPECT_GT(open, closed + 3000) << "the panel's card fills the middle of the screen until it is claimed";
    EXPECT_EQ(keys::money.get(), 10);
}

TEST_F(HomeViewRender, AnAffordableUpgradeShowsItsColourAndAnUnaffordableOneIsDimmed) {
    keys::receivedRewardDayNum.set(1);
    ASSERT_TRUE(game_->startGame());
    game_->step(3);
    const int poor = test::countPixels(shot("home-upgrades-poor.png"), speedBuyButton, brightTangerine);
    ScoreManager::instance->creditEarnings(10);
    game_->step(2);
    const int rich = test::countPixels(shot("home-upgrades-rich.png"), speedBuyButton, brightTangerine);
    EXPECT_LT(poor, 20);
    EXPECT_GT(rich, 300);
}
