// Where the promotion panel shows in the real game, served by the reference
// promotion server on loopback: never while a dialog is up (the daily reward,
// settings), back when it closes, and never over a control or the banner.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/interface/HomeView.h"
#include "content/interface/HouseAdCards.h"
#include "content/interface/LevelInterface.h"
#include "content/interface/PromoVisibility.h"
#include "content/interface/SettingsScreen.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/net/Http.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "promo/AppPromoButton.h"
#include "promo/AppPromoCanvas.h"
#include "promo/AppPromoTransform.h"
#include "testing/GameHarness.h"
#include "tests/net/LoopbackPump.h"
#include "tools/promo/PromoServer.h"
#include "ui/SettingsPanel.h"
#include "ui/UIManager.h"

using namespace spin;
using spin::testing::pumpFrames;
using spin::testing::pumpUntil;

namespace {

bool below(const Transform* t, const Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

// The screen rectangle the panel draws (its shape's backdrop), when a frame is on show.
std::optional<Rect> panelOnScreen(const HarnessOptions& screen) {
    AppPromoCanvas* canvas = AppPromoCanvas::instance.get();
    if (!canvas || !canvas->gameObject().activeInHierarchy()) return std::nullopt;
    const Rect window{0, 0, static_cast<float>(screen.screenWidth), static_cast<float>(screen.screenHeight)};
    for (int k = 0; k < 3; ++k) {
        AppPromoButton* b = AppPromoCanvas::buttonOf(k);
        if (!b || !b->gameObject().activeInHierarchy()) continue;
        for (RawImage* backdrop : {b->RimageLandScapeBackground.get(), b->RimagePortraitBackground.get()}) {
            if (!backdrop || !backdrop->isActiveAndEnabled()) continue;
            const Rect r = RectTransform::of(backdrop->gameObject()).worldBounds();
            if (r.intersect(window).width > 1 && r.intersect(window).height > 1) return r;
        }
    }
    return std::nullopt;
}

// The interactable buttons of other canvases (and the banner) that `r` lies over.
std::vector<std::string> underneath(const Rect& r) {
    std::vector<std::string> out;
    const Transform* promo = &AppPromoCanvas::instance->transform();
    for (Button* b : GameObject::findObjectsOfType<Button>()) {
        if (!b->isInteractable() || below(&b->transform(), promo)) continue;
        const Rect o = RectTransform::of(b->gameObject()).worldBounds();
        if (o.intersect(r).width > 1 && o.intersect(r).height > 1) out.push_back(b->gameObject().name);
    }
    // The banner strip along the bottom edge, in pixels.
    if (GameObject* banner = GameObject::find(HouseAdCards::BANNER); banner && banner->activeInHierarchy())
        if (const Canvas* c = banner->getComponent<Canvas>();
            c && r.y < HouseAdCards::bottomBannerHeight() * c->scaleFactor() - 1)
            out.push_back(HouseAdCards::BANNER);
    return out;
}

class PromoOnScreens : public ::testing::Test {
protected:
    void SetUp() override {
        UrlOpener::setLaunchEnabled(false);
        server_.addDefaultPictures();
        ASSERT_TRUE(server_.start());
    }
    // A harness that plays against the server (a new harness starts from the default settings).
    std::unique_ptr<GameHarness> harness() {
        auto game = std::make_unique<GameHarness>(options_);
        Settings::current().promoBaseUrl = server_.root();
        return game;
    }
    void TearDown() override {
        Http::cancelAll();
        server_.stop();
        Settings::current().promoBaseUrl = "";
    }
    HarnessOptions options_;
    tools::PromoServer server_;
};

TEST_F(PromoOnScreens, HiddenWhileTheDailyPanelIsUpAndNeverOverAControl) {
    std::unique_ptr<GameHarness> owner = harness();
    GameHarness& game = *owner;
    ASSERT_TRUE(game.startGame());
    // A first start: the daily panel opens while the pictures arrive.
    ASSERT_TRUE(pumpUntil([&] { return game.hasButton(homeButtons::DAILY_CLAIM); }, 10).done);
    // Whichever picture comes first; the panel switched off then, the others are asked for again later.
    ASSERT_TRUE(pumpUntil(
                    [] {
                        return AppPromoCanvas::frameLoaded(0) || AppPromoCanvas::frameLoaded(1) ||
                               AppPromoCanvas::frameLoaded(2);
                    },
                    10)
                    .done)
        << "a picture came in";
    for (int i = 0; i < 120; ++i) {
        pumpFrames(1);
        ASSERT_FALSE(panelOnScreen(options_)) << "frame " << i << ": over the daily panel";
    }
    EXPECT_TRUE(PromoVisibility::hidden());

    ASSERT_TRUE(game.click(homeButtons::DAILY_CLAIM));
    ASSERT_TRUE(pumpUntil([&] { return panelOnScreen(options_).has_value(); }, 10).done)
        << "back once the panel has closed";
    EXPECT_EQ(underneath(*panelOnScreen(options_)), std::vector<std::string>{}) << "in the home view";

    // The pause screen: beside or below its card, not over its buttons or the banner;
    // settings over it hide the panel, and closing them brings it back.
    ASSERT_TRUE(game.click(buttons::PLAY));
    pumpFrames(30);
    UIManager::instance->pauseGame();
    ASSERT_TRUE(pumpUntil([&] { return panelOnScreen(options_).has_value(); }, 10).done);
    EXPECT_EQ(underneath(*panelOnScreen(options_)), std::vector<std::string>{}) << "pause";
    ASSERT_TRUE(game.click(buttons::PAUSE_SETTINGS));
    pumpFrames(2);
    ASSERT_TRUE(SettingsPanel::instance->isOpen());
    EXPECT_FALSE(panelOnScreen(options_)) << "over the settings";
    ASSERT_TRUE(game.click(buttons::SETTINGS_DONE));
    ASSERT_TRUE(pumpUntil([&] { return panelOnScreen(options_).has_value(); }, 3).done);
    EXPECT_EQ(underneath(*panelOnScreen(options_)), std::vector<std::string>{}) << "pause again";
}

// The result cards leave room below them only on some windows; where there is
// none the panel stays away rather than cover the card's buttons.
TEST_F(PromoOnScreens, OnTheResultScreensItKeepsOffTheCardsAtEveryShape) {
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{540, 960}, Size{1280, 720}, Size{360, 640}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        options_.screenWidth = s.w;
        options_.screenHeight = s.h;
        std::unique_ptr<GameHarness> owner = harness();
        GameHarness& game = *owner;
        keys::receivedRewardDayNum.set(1); // no daily panel
        ASSERT_TRUE(game.startGame());
        ASSERT_TRUE(pumpUntil([&] { return panelOnScreen(options_).has_value(); }, 10).done);
        ASSERT_TRUE(game.click(buttons::PLAY));
        pumpFrames(30);
        for (void (UIManager::*screen)() : {&UIManager::GameOverUI, &UIManager::LevelCompleteUI}) {
            (UIManager::instance.get()->*screen)();
            pumpFrames(3);
            bool seen = false;
            for (int i = 0; i < 60; ++i) {
                pumpFrames(5);
                if (const std::optional<Rect> r = panelOnScreen(options_)) {
                    seen = true;
                    ASSERT_EQ(underneath(*r), std::vector<std::string>{});
                }
            }
            // A wide window has room beside the card for it.
            if (s.w > s.h) {
                EXPECT_TRUE(seen);
            }
            UIManager::instance->gameOverScreen->setActive(false);
            UIManager::instance->levelCompleteScreen->setActive(false);
        }
    }
}

} // namespace
