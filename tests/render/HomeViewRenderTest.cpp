// The home view as a player sees it: the daily reward panel over the view on
// a new streak day, gone once today's reward is claimed; the upgrade cards
// bright when affordable and dimmed when not.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/interface/HomeView.h"
#include "core/ScoreManager.h"
#include "platform/core/Engine.h"
#include "platform/core/WallClock.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"
#include "testing/GameHarness.h"
#include "RenderFixture.h"

using namespace spin;

namespace {
constexpr int W = 270;
constexpr int H = 480;

struct Region {
    float x0, y0, x1, y1; // fractions of the picture, y from the top
};

template <class Pred>
int count(const Pixels& img, Region r, Pred pred) {
    int n = 0;
    for (int y = static_cast<int>(r.y0 * img.height); y < static_cast<int>(r.y1 * img.height); ++y)
        for (int x = static_cast<int>(r.x0 * img.width); x < static_cast<int>(r.x1 * img.width); ++x)
            n += pred(img.at(x, y)) ? 1 : 0;
    return n;
}

// The panels' cream card.
bool cream(Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.85f; }
// The top-speed card's tangerine, at full strength.
bool brightTangerine(Color c) { return c.r > 0.85f && c.g > 0.45f && c.g < 0.7f && c.b < 0.25f; }

const Region panelMiddle{0.15f, 0.45f, 0.85f, 0.65f};
const Region speedBuyButton{0.06f, 0.92f, 0.30f, 0.98f};

class HomeViewRender : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        const std::string failure = test::openOffscreen(W, H, window_, renderer_);
        ASSERT_TRUE(failure.empty()) << failure;
        HarnessOptions options;
        options.screenWidth = W;
        options.screenHeight = H;
        game_ = std::make_unique<GameHarness>(options);
        WallClock::setFixed(DateTime(2026, 3, 10, 18, 0, 0));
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

TEST_F(HomeViewRender, TheDailyPanelCoversTheViewUntilTodaysRewardIsClaimed) {
    ASSERT_TRUE(game_->startGame());
    game_->runSeconds(1.0f); // the panel opens with the scene and scales in
    const int open = count(shot("home-daily-panel.png"), panelMiddle, cream);

    ASSERT_TRUE(game_->click(homeButtons::DAILY_CLAIM));
    game_->runSeconds(2.5f);
    const int closed = count(shot("home-after-claim.png"), panelMiddle, cream);
    EXPECT_GT(open, closed + 3000) << "the panel's card fills the middle of the screen until it is claimed";
    EXPECT_EQ(Prefs::getInt("money", 0), 10);
}

TEST_F(HomeViewRender, AnAffordableUpgradeShowsItsColourAndAnUnaffordableOneIsDimmed) {
    Prefs::setInt("receivedRewardDayNum", 1);
    ASSERT_TRUE(game_->startGame());
    game_->step(3);
    const int poor = count(shot("home-upgrades-poor.png"), speedBuyButton, brightTangerine);
    ScoreManager::instance->creditEarnings(10);
    game_->step(2);
    const int rich = count(shot("home-upgrades-rich.png"), speedBuyButton, brightTangerine);
    EXPECT_LT(poor, 20);
    EXPECT_GT(rich, 300);
}
