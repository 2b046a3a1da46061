// The roster's screens as the renderer draws them: the selection grid with a
// model in every card, the unlock banner with the new top standing in front
// of it, and the chosen top on the road. Written as PNGs into the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RenderFixture.h"
#include "content/interface/LevelInterface.h"
#include "content/scenes/GameScenes.h"
#include "core/GlobalValues.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "roster/GameStatistics.h"
#include "roster/LaunchNotification.h"

using namespace spin;

namespace {
using test::countPixels;
using test::Region;

// Comet, the second top: a strong blue body.
bool cometBlue(Color c) {
    return c.b > 0.6f && c.r < 0.35f && c.g > 0.25f && c.g < 0.7f && c.b > c.g + 0.2f;
}
// Zenith, the last top: teal.
bool zenithTeal(Color c) {
    return c.g > 0.45f && c.b > 0.4f && c.r < 0.25f && std::abs(c.g - c.b) < 0.2f;
}

Region regionOf(const std::string& name, GameHarness& game) {
    GameObject* go = game.find(name);
    if (!go) return {0, 0, 0, 0};
    const Rect r = RectTransform::of(*go).worldBounds();
    constexpr int W = test::ScreenTest::W, H = test::ScreenTest::H;
    return {r.x / W, 1 - (r.y + r.height) / H, (r.x + r.width) / W, 1 - r.y / H};
}

class RosterScreens : public test::ScreenTest {};
} // namespace

// A won top stands on its card in its colours; a locked one shows only its
// grey shape under a lock. Every card is on screen without scrolling.
TEST_F(RosterScreens, SelectionGridShowsWonTopsModelsAndLockedTopsShapes) {
    ASSERT_TRUE(game_->startGame());
    Prefs::setInt(keys::playerStats(2), 0); // the second top is won, the rest locked
    ASSERT_TRUE(game_->loadScene(PLAYER_SELECTION_SCENE));
    game_->runSeconds(1);
    const Pixels img = shot("screen-selection.png");
    const Region first = regionOf("Player_1", *game_);
    const Region second = regionOf("Player_2", *game_);
    const Region last = regionOf("Player_9", *game_);
    ASSERT_GT(first.x1, first.x0);
    EXPECT_GT(countPixels(img, first, test::isMint), 200) << "the selected card";
    // The lower part of a card, away from the portrait in its corner.
    auto lower = [](Region r) { return Region{r.x0, r.y0 + (r.y1 - r.y0) * 0.4f, r.x1, r.y1}; };
    EXPECT_GT(countPixels(img, lower(first), test::isBlazePink), 60) << "the first top on its card";
    EXPECT_GT(countPixels(img, lower(second), cometBlue), 60) << "the second top on its card";
    ASSERT_GT(last.x1, last.x0);
    EXPECT_LT(last.x1, 1.01f) << "on screen";
    EXPECT_LT(last.y1, 1.01f) << "on screen";
    EXPECT_EQ(countPixels(img, last, zenithTeal), 0) << "the locked last top shows no colours";
    EXPECT_GT(countPixels(img, last, [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.75f; }), 40)
        << "its lock";
}

TEST_F(RosterScreens, UnlockBannerShowsTheNewTopInFrontOfIt) {
    ASSERT_TRUE(game_->startGame());
    game_->runSeconds(0.5f);
    GameStatistics::Five_Levels_Passed = 2; // the second top's target
    ASSERT_TRUE(game_->runUntil(
        [] {
            LaunchNotification* n = LaunchNotification::instance.get();
            return n && n->plr && n->notificationBanner &&
                   n->notificationBanner->transform().localPosition() == n->acutalPos;
        },
        3));
    game_->step(2);
    const Pixels img = shot("screen-unlock-banner.png");
    EXPECT_GT(countPixels(img, regionOf("NotificationBanner", *game_), cometBlue), 60) << "the model on the banner";
}

TEST_F(RosterScreens, UnlockAlertShowsTheNewTopOverTheHomeView) {
    Prefs::setInt(keys::playerStats(2), 1); // unlocked in the last run, not shown yet
    ASSERT_TRUE(game_->startGame());
    game_->runSeconds(1);
    const Pixels img = shot("screen-unlock-alert.png");
    const Region panel = regionOf("Panel", *game_);
    ASSERT_GT(panel.x1, panel.x0);
    EXPECT_GT(countPixels(img, panel, cometBlue), 300) << "the new top stands on the alert's panel";
    EXPECT_EQ(countPixels(img, {0.3f, 0.8f, 0.7f, 0.86f}, test::isMint), 0) << "the Play button is dimmed behind it";
    EXPECT_EQ(countPixels(img, {0.0f, 0.66f, 0.2f, 0.8f}, test::isBlazePink), 0)
        << "the home view's top waits behind it";
}

TEST_F(RosterScreens, TheChosenTopIsTheOneOnTheRoad) {
    keys::receivedRewardDayNum.set(1); // today's reward already taken: no panel over Play
    ASSERT_TRUE(game_->startGame());
    Prefs::setInt(keys::playerStats(2), 0);
    ASSERT_TRUE(game_->loadScene(PLAYER_SELECTION_SCENE));
    game_->step(2);
    ASSERT_TRUE(game_->click("Player_2"));
    ASSERT_TRUE(game_->click("SelectionBackButton"));
    game_->runSeconds(1);
    ASSERT_TRUE(game_->click(buttons::PLAY));
    game_->runSeconds(3);
    ASSERT_TRUE(GlobalValues::gameStarted);
    const Pixels img = shot("screen-chosen-top.png");
    EXPECT_GT(countPixels(img, {0.3f, 0.5f, 0.7f, 0.75f}, cometBlue), 300) << "the chosen top";
}
