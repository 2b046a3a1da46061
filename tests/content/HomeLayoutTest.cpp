// The home view under the house-ad banner: while the banner shows along the
// bottom edge, the upgrade cards and Play stand above it, whole; once ads are
// switched off they go back down to the edge. Either way the home view's
// controls do not cover each other and the player's top stays framed between
// the buttons row and Play. Headless, from the interface rectangles and the
// camera's projection (y grows upwards, in screen pixels).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/interface/GamesScreens.h"
#include "content/interface/HomeView.h"
#include "content/interface/HouseAdCards.h"
#include "content/interface/LevelInterface.h"
#include "content/interface/RosterButton.h"
#include "content/interface/SettingsScreen.h"
#include "content/scenes/LevelScene.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {

const char* const cards[] = {"SPEEDCard", "BOOSTCard", "EARNINGSCard"};

GameObject* banner(GameHarness& game) {
    GameObject* b = game.find(HouseAdCards::BANNER);
    return b && b->activeInHierarchy() ? b : nullptr;
}

Rect rectOf(GameHarness& game, const std::string& name) {
    GameObject* g = game.find(name);
    if (!g) {
        ADD_FAILURE() << "no " << name << " on screen";
        return {};
    }
    return RectTransform::of(*g).worldBounds();
}

float overlap(const Rect& a, const Rect& b) {
    const Rect i = a.intersect(b);
    return i.width > 0 && i.height > 0 ? i.width * i.height : 0;
}

// The top from its tip to the rider's head, as the main camera shows it.
Rect topOnScreen() {
    GameObject* player = GameObject::findWithTag("Player");
    GameObject* camGo = lastLevelScene().mainCamera.get();
    Camera* cam = camGo ? camGo->getComponent<Camera>() : nullptr;
    if (!player || !cam) {
        ADD_FAILURE() << "no top or no camera";
        return {};
    }
    const Vec3 at = player->transform().position();
    const Vec3 p = cam->worldToScreenPoint(at + Vec3(-1.7f, -1.5f, 0)),
               q = cam->worldToScreenPoint(at + Vec3(1.7f, 3.1f, 0));
    return Rect::fromMinMax(glm::min(Vec2(p), Vec2(q)), glm::max(Vec2(p), Vec2(q)));
}

// Everything a player reads or taps on the home view keeps clear of the
// rest, the cards stay whole on screen and above `floor`, and the top sits
// between the buttons row and Play (once the opening has brought it there).
void checkHomeLayout(GameHarness& game, float floor, const std::string& when, bool topFramed = true) {
    SCOPED_TRACE(when);
    Canvas::updateLayouts();
    std::vector<std::string> parts = {"Balance",
                                      rosterButtons::ROSTER,
                                      buttons::SETTINGS,
                                      "Tagline",
                                      "PlayerName",
                                      gamesScreens::LEADERBOARD_BUTTON,
                                      gamesScreens::ACHIEVEMENTS_BUTTON,
                                      gamesScreens::RATE_BUTTON,
                                      buttons::PLAY,
                                      cards[0],
                                      cards[1],
                                      cards[2]};
    std::vector<Rect> rects;
    for (const std::string& p : parts) rects.push_back(rectOf(game, p));
    if (GameObject* hint = game.find("UpgradeHint")) { // the help hint comes up a while after the view opens
        parts.push_back("UpgradeHint");
        rects.push_back(RectTransform::of(*hint).worldBounds());
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_EQ(overlap(rects[i], rects[j]), 0) << parts[i] << " and " << parts[j] << " overlap";
    // The title's box spans the width; only its lines must stay above the
    // tagline.
    EXPECT_GE(rectOf(game, "Title").y, rectOf(game, "Tagline").max().y);

    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    for (const char* card : cards) {
        const Rect r = rectOf(game, card);
        EXPECT_GE(r.y, floor) << card << " reaches down below " << floor;
        EXPECT_EQ(overlap(r, screen), r.width * r.height) << card << " is not whole on screen";
        const Transform* value = game.find(card) ? game.find(card)->transform().find("Panel/Value") : nullptr;
        ASSERT_NE(value, nullptr);
        const Rect v = RectTransform::of(value->gameObject()).worldBounds();
        EXPECT_EQ(overlap(v, r), v.width * v.height) << "the value of " << card << " leaves its card";
    }
    EXPECT_GE(rectOf(game, buttons::PLAY).y, rectOf(game, cards[0]).max().y) << "Play stands above the cards";

    if (!topFramed) return;
    const Rect top = topOnScreen();
    EXPECT_LT(top.max().y, rectOf(game, gamesScreens::LEADERBOARD_BUTTON).y) << "the top is below the buttons row";
    EXPECT_GT(top.y, rectOf(game, buttons::PLAY).max().y) << "the top is above Play";
}

class HomeLayout : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::current().adsOff = false;
        keys::receivedRewardDayNum.set(1); // no daily reward panel over the home view
        keys::home.set(1);
    }
    void TearDown() override { Settings::current().adsOff = false; }

    // Opens level 1's home view and waits for the banner; its strip on screen.
    Rect homeUnderTheBanner() {
        EXPECT_TRUE(game_.loadLevel(1));
        EXPECT_TRUE(game_.runUntil([&] { return banner(game_) != nullptr; }, 10)) << "the banner shows";
        game_.step(1);
        Transform* strip = banner(game_) ? banner(game_)->transform().find("Strip") : nullptr;
        if (!strip) {
            ADD_FAILURE() << "no banner strip";
            return {};
        }
        Canvas::updateLayouts();
        const Rect bar = RectTransform::of(strip->gameObject()).worldBounds();
        EXPECT_LT(bar.y, 1) << "the banner runs along the bottom edge";
        return bar;
    }

    GameHarness game_;
};

TEST_F(HomeLayout, CardsAndPlayStandOnTheBannerAndGoBackDownWhenAdsAreOff) {
    const Rect bar = homeUnderTheBanner();
    ASSERT_GT(bar.height, 0);
    checkHomeLayout(game_, bar.max().y, "level 1 under the banner");

    // The banner outlives the scene load: the next home view opens above it.
    keys::home.set(1);
    ASSERT_TRUE(game_.loadLevel(2));
    game_.step(1);
    ASSERT_NE(banner(game_), nullptr);
    checkHomeLayout(game_, bar.max().y, "level 2 as it opens", false);
    game_.runSeconds(8);
    checkHomeLayout(game_, bar.max().y, "level 2 after the opening");

    Settings::current().adsOff = true;
    game_.step(2);
    ASSERT_EQ(banner(game_), nullptr) << "ads off drops the banner";
    checkHomeLayout(game_, 0, "level 2 with ads off");
    const float edgeGap = 0.02f * static_cast<float>(Screen::height());
    for (const char* card : cards) EXPECT_LT(rectOf(game_, card).y, edgeGap) << card << " goes back down to the edge";
}

// The settings screen reaches down into the banner's strip: its two buttons
// rise above it.
TEST_F(HomeLayout, SettingsButtonsStandAboveTheBanner) {
    const Rect bar = homeUnderTheBanner();
    ASSERT_GT(bar.height, 0);
    ASSERT_TRUE(game_.click(buttons::SETTINGS));
    Canvas::updateLayouts();
    for (const char* name : {"Settings.ResetKeys", buttons::SETTINGS_DONE})
        EXPECT_GE(rectOf(game_, name).y, bar.max().y) << name << " is under the banner";
    EXPECT_TRUE(game_.click(buttons::SETTINGS_DONE));
}

// A press on Play that is under way when the banner goes away still lands on
// Play: the lift waits for the finger to come up.
TEST_F(HomeLayout, APressOnPlayLandsWhileTheBannerGoes) {
    ASSERT_GT(homeUnderTheBanner().height, 0);
    Canvas::updateLayouts();
    const Vec2 at = RectTransform::of(*game_.find(buttons::PLAY)).worldCenter();
    Input::injectPointerDown(at);
    game_.step(1);
    Settings::current().adsOff = true;
    game_.step(2);
    ASSERT_EQ(banner(game_), nullptr);
    Input::injectPointerUp(at);
    game_.step(2);
    EXPECT_TRUE(GlobalValues::gameStarted) << "Play took the press";
}

} // namespace
