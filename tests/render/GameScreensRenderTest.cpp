// The game's own screens as the renderer draws them: the home view of the
// first level and a run under way, checked by the colours a player sees in
// their places (the top, the road, the Play button, the HUD), and written
// as PNGs into the build folder for a look.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testing/Autopilot.h"
#include "testing/GameHarness.h"
#include "content/interface/LevelInterface.h"
#include "core/GlobalValues.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"
#include "player/MovementController.h"
#include "RenderFixture.h"

using namespace spin;

namespace {
constexpr int W = 270;
constexpr int H = 480;

// Pixels of a kind inside a rectangle given in fractions of the picture (y from the top).
struct Region {
    float x0, y0, x1, y1;
};

template <class Pred>
int count(const Pixels& img, Region r, Pred pred) {
    int n = 0;
    for (int y = static_cast<int>(r.y0 * img.height); y < static_cast<int>(r.y1 * img.height); ++y)
        for (int x = static_cast<int>(r.x0 * img.width); x < static_cast<int>(r.x1 * img.width); ++x)
            n += pred(img.at(x, y)) ? 1 : 0;
    return n;
}

// The top's turned body: a strong pink.
bool topPink(Color c) { return c.r > 0.75f && c.g < 0.5f && c.b > 0.25f && c.b < 0.75f; }
// The road's dark violet surface.
bool roadViolet(Color c) { return c.b > c.g + 0.05f && c.r < 0.45f && c.g < 0.35f && c.b < 0.6f; }
// The house style's mint green (Play).
bool mint(Color c) { return c.g > 0.6f && c.r < 0.45f && c.b < 0.65f && c.g > c.b + 0.15f; }
// The ocean blue of the pause button.
bool ocean(Color c) { return c.b > 0.75f && c.r < 0.35f && c.g > 0.3f && c.g < 0.65f; }
// The sky: light, bluish or pinkish, never dark.
bool sky(Color c) { return c.r + c.g + c.b > 1.6f && c.b > 0.6f; }

class GameScreens : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        const std::string failure = test::openOffscreen(W, H, window_, renderer_);
        ASSERT_TRUE(failure.empty()) << failure;
        HarnessOptions options;
        options.screenWidth = W;
        options.screenHeight = H;
        game_ = std::make_unique<GameHarness>(options);
    }
    void TearDown() override {
        game_.reset();
        test::closeOffscreen(window_, renderer_);
    }
    Pixels shot(const std::string& name) {
        renderer_->writeScreenshot(std::string(SPIN_BINARY_DIR) + "/" + name);
        return renderer_->readPixels();
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<GameHarness> game_;
};
} // namespace

TEST_F(GameScreens, HomeViewShowsTheTopOnTheRoadUnderThePlayButton) {
    Prefs::setInt("receivedRewardDayNum", 1); // today's reward taken: no panel over the view
    ASSERT_TRUE(game_->startGame());
    game_->runSeconds(1.5f);
    ASSERT_FALSE(GlobalValues::gameStarted);
    const Pixels img = shot("screen-home.png");
    ASSERT_EQ(img.width, W);
    ASSERT_EQ(img.height, H);
    EXPECT_GT(count(img, {0.3f, 0.5f, 0.7f, 0.75f}, topPink), 300) << "the top in the middle";
    EXPECT_GT(count(img, {0.0f, 0.85f, 1.0f, 1.0f}, roadViolet), 2000) << "the road at the bottom";
    EXPECT_GT(count(img, {0.2f, 0.76f, 0.8f, 0.88f}, mint), 2000) << "the Play button";
    EXPECT_GT(count(img, {0.0f, 0.0f, 1.0f, 0.08f}, sky), 4000) << "the sky at the top";
    EXPECT_EQ(count(img, {0.0f, 0.0f, 0.35f, 0.12f}, ocean), 0) << "no pause button in the home view";
}

TEST_F(GameScreens, RunShowsTheTopTheRoadAheadAndTheHud) {
    Prefs::setInt("receivedRewardDayNum", 1); // today's reward already taken: no panel over Play
    ASSERT_TRUE(game_->startGame());
    game_->runSeconds(1);
    ASSERT_TRUE(game_->click(buttons::PLAY));
    Autopilot::install(AutopilotMode::Finish);
    game_->runSeconds(4);
    ASSERT_TRUE(GlobalValues::gameStarted);
    ASSERT_GT(MovementController::instance->transform().position().z, 100);
    const Pixels img = shot("screen-run.png");
    EXPECT_GT(count(img, {0.3f, 0.5f, 0.7f, 0.75f}, topPink), 300) << "the top";
    EXPECT_GT(count(img, {0.0f, 0.75f, 1.0f, 1.0f}, roadViolet), 4000) << "the road under and ahead of it";
    EXPECT_GT(count(img, {0.0f, 0.0f, 0.25f, 0.12f}, ocean), 300) << "the pause button";
}

// The cream panel of the house style.
bool cream(Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.85f; }

TEST_F(GameScreens, SettingsScreenOpensOverTheHomeViewFromItsGearButton) {
    ASSERT_TRUE(game_->startGame());
    game_->runSeconds(1);
    ASSERT_TRUE(game_->click("SettingsButton"));
    game_->step(2);
    const Pixels img = shot("screen-settings.png");
    EXPECT_GT(count(img, {0.1f, 0.2f, 0.9f, 0.8f}, cream), 20000) << "the settings panel covers the middle";
    EXPECT_GT(count(img, {0.0f, 0.0f, 1.0f, 1.0f}, mint), 0) << "its DONE button";
}
