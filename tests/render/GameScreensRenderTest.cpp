// The game's own screens as the renderer draws them: the home view of the
// first level and a run under way, checked by the colours a player sees in
// their places (the top, the road, the Play button, the HUD), and written
// as PNGs into the build folder for a look.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "content/interface/LevelInterface.h"
#include "core/GlobalValues.h"
#include "core/StoredKeys.h"
#include "platform/prefs/Prefs.h"
#include "player/MovementController.h"
#include "testing/Autopilot.h"

using namespace spin;

namespace {
using test::countPixels;

// The ocean blue of the pause button.
bool ocean(Color c) {
    return c.b > 0.75f && c.r < 0.35f && c.g > 0.3f && c.g < 0.65f;
}
// The sky: light, bluish or pinkish, never dark.
bool sky(Color c) {
    return c.r + c.g + c.b > 1.6f && c.b > 0.6f;
}

class GameScreens : public test::ScreenTest {};
} // namespace

TEST_F(GameScreens, HomeViewShowsTheTopOnTheRoadUnderThePlayButton) {
    keys::receivedRewardDayNum.set(1); // today's reward taken: no panel over the view
    ASSERT_TRUE(game_->startGame());
    game_->runSeconds(1.5f);
    ASSERT_FALSE(GlobalValues::gameStarted);
    const Pixels img = shot("screen-home.png");
    ASSERT_EQ(img.width, W);
    ASSERT_EQ(img.height, H);
    EXPECT_GT(countPixels(img, {0.3f, 0.5f, 0.7f, 0.75f}, test::isBlazePink), 300) << "the top in the middle";
    EXPECT_GT(countPixels(img, {0.0f, 0.85f, 1.0f, 1.0f}, test::isRoadViolet), 2000) << "the road at the bottom";
    EXPECT_GT(countPixels(img, {0.2f, 0.76f, 0.8f, 0.88f}, test::isMint), 2000) << "the Play button";
    EXPECT_GT(countPixels(img, {0.0f, 0.0f, 1.0f, 0.08f}, sky), 4000) << "the sky at the top";
    EXPECT_EQ(countPixels(img, {0.0f, 0.0f, 0.35f, 0.12f}, ocean), 0) << "no pause button in the home view";
}

TEST_F(GameScreens, RunShowsTheTopTheRoadAheadAndTheHud) {
    keys::receivedRewardDayNum.set(1); // today's reward already taken: no panel over Play
    ASSERT_TRUE(game_->startGame());
    game_->runSeconds(1);
    ASSERT_TRUE(game_->click(buttons::PLAY));
    Autopilot::install(AutopilotMode::Finish);
    game_->runSeconds(4);
    ASSERT_TRUE(GlobalValues::gameStarted);
    ASSERT_GT(MovementController::instance->transform().position().z, 100);
    const Pixels img = shot("screen-run.png");
    EXPECT_GT(countPixels(img, {0.3f, 0.5f, 0.7f, 0.75f}, test::isBlazePink), 300) << "the top";
    EXPECT_GT(countPixels(img, {0.0f, 0.75f, 1.0f, 1.0f}, test::isRoadViolet), 4000)
        << "the road under and ahead of it";
    EXPECT_GT(countPixels(img, {0.0f, 0.0f, 0.25f, 0.12f}, ocean), 300) << "the pause button";
}

TEST_F(GameScreens, SettingsScreenOpensOverTheHomeViewFromItsGearButton) {
    ASSERT_TRUE(game_->startGame());
    game_->runSeconds(1);
    ASSERT_TRUE(game_->click("SettingsButton"));
    game_->step(2);
    const Pixels img = shot("screen-settings.png");
    EXPECT_GT(countPixels(img, {0.1f, 0.2f, 0.9f, 0.8f}, test::isCream), 20000)
        << "the settings panel covers the middle";
    EXPECT_GT(countPixels(img, {0.0f, 0.0f, 1.0f, 1.0f}, test::isMint), 0) << "its DONE button";
}
