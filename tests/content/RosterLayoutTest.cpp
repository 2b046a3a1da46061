// The selection screen a player meets: every top in view in its grid, BACK
// clear of the banner and of the grid, and a locked top told apart at a
// glance: a lock, its grey shape instead of its model, and what wins it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/interface/GamesScreens.h"
#include "content/interface/HouseAdCards.h"
#include "content/interface/LevelInterface.h"
#include "content/interface/RosterButton.h"
#include "content/interface/SettingsScreen.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/PlayerSelectionScene.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "roster/LaunchNotification.h"
#include "roster/PlayerData.h"
#include "roster/PlayerSelection.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {

// Allows half a pixel on each side, so rounding in the layout does not fail a card that fits:
// against an outer edge at 0, an inner x of -0.4 passes and -0.6 does not.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.max().x <= outer.max().x + 0.5f &&
           inner.max().y <= outer.max().y + 0.5f;
}

// The bounds are only as fresh as the last layout pass, so the tests call Canvas::updateLayouts
// before measuring.
Rect rectOf(GameObject& g) {
    return RectTransform::of(g).worldBounds();
}

} // namespace

TEST(RosterLayout, LockedTopsShowALockTheirShapeAndTheirGoal) {
    GameHarness game;
    // Marks the first daily reward as received before the game starts; otherwise the daily panel
    // would open over the home view.
    keys::receivedRewardDayNum.set(1);
    ASSERT_TRUE(game.startGame());
    game.runSeconds(2); // the banner has loaded
    ASSERT_TRUE(game.click(rosterButtons::ROSTER));
    game.step(3);
    ASSERT_EQ(game.sceneName(), PLAYER_SELECTION_SCENE);
    Canvas::updateLayouts();

    // No options are passed to the harness here, so this has to match its default window size.
    const Rect window{0, 0, 540, 960};
    GameObject* view = game.find("RosterView");
    ASSERT_NE(view, nullptr);
    int locked = 0;
    // Cells are numbered from 1 without gaps, and the first missing number ends the loop. The
    // count of locked tops after it also catches a loop that ended too early.
    for (int n = 1;; ++n) {
        GameObject* cell = game.find("Player_" + std::to_string(n));
        if (!cell) break;
        SCOPED_TRACE(cell->name);
        PlayerSelection* item = cell->getComponent<PlayerSelection>();
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->playersData.get(), nullptr);
        EXPECT_TRUE(inside(rectOf(*cell), rectOf(*view))) << "the whole card is in view";
        EXPECT_TRUE(inside(rectOf(*cell), window));
        // The background shown decides which state the card is in; the lock and the model are then
        // held to that state, exactly one of them being active.
        const bool isLocked = item->shownBackground() == PlayerSelectionData::bgLocked;
        ASSERT_TRUE(item->lockedLook);
        EXPECT_EQ(item->lockedLook->activeInHierarchy(), isLocked);
        EXPECT_EQ(item->playerSampleRef->activeSelf(), !isLocked) << "the model, or its grey shape";
        if (!isLocked) continue;
        ++locked;
        EXPECT_EQ(item->silhouetteImage->texture, item->playersData->lockedTexture);
        ASSERT_TRUE(item->silhouetteImage->texture);
        // The grey shape must be a picture of its own, not the top's normal one.
        EXPECT_NE(item->silhouetteImage->texture, item->playersData->characterTexture);
        const std::string goal = item->goalText->text;
        // The goal has to appear as a number and again after a slash: for a value of 2, a text
        // such as "0/2" satisfies both checks.
        EXPECT_NE(goal.find(std::to_string(item->playersData->valueToUnlock)), std::string::npos) << goal;
        EXPECT_NE(goal.find("/" + std::to_string(item->playersData->valueToUnlock)), std::string::npos)
            << "the progress so far: " << goal;
    }
    EXPECT_EQ(locked, 8) << "a fresh player has only the first top";

    // BACK lies over neither the banner nor the grid.
    GameObject* back = game.find(selectionButtons::BACK);
    ASSERT_NE(back, nullptr);
    GameObject* banner = game.find(HouseAdCards::BANNER);
    ASSERT_TRUE(banner && banner->activeInHierarchy());
    // The banner height is in canvas units, while the rectangles are in pixels, hence the scale
    // factor. With y growing upward, BACK must start at or above this line and end at or below the
    // grid's lower edge.
    const float bannerTop = HouseAdCards::bottomBannerHeight() * banner->getComponent<Canvas>()->scaleFactor();
    EXPECT_GE(rectOf(*back).y, bannerTop);
    EXPECT_LE(rectOf(*back).max().y, rectOf(*view).y);
}

// The banner that slides down (a new top won in a run, a new streak day)
// rests clear of the controls at the top of the run and of the home view.
TEST(RosterLayout, TheBannerRestsClearOfThePauseButtonTheMoneyAndTheHomeControls) {
    struct Size {
        int w, h;
    };
    // Tall, wide and small windows, each with a new harness so that nothing carries over from the
    // last size.
    for (const Size s : {Size{540, 960}, Size{1280, 720}, Size{360, 640}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        HarnessOptions options;
        options.screenWidth = s.w;
        options.screenHeight = s.h;
        GameHarness game(options);
        keys::receivedRewardDayNum.set(1);
        ASSERT_TRUE(game.startGame());
        game.runSeconds(1.5f);
        LaunchNotification* n = LaunchNotification::instance.get();
        ASSERT_NE(n, nullptr);
        // Used in the home view and again during the run with the same n, so that object has to
        // outlive the click on PLAY.
        auto bannerAtRest = [&](const std::vector<const char*>& clear) {
            n->ShowDialogue("Jump 8 times");
            // Waits until the slide has ended exactly at its resting position; a rectangle
            // measured on the way down would prove nothing.
            ASSERT_TRUE(
                game.runUntil([&] { return n->notificationBanner->transform().localPosition() == n->acutalPos; }, 3));
            Canvas::updateLayouts();
            const Rect banner = rectOf(n->notificationBanner->gameObject());
            for (const char* name : clear) {
                GameObject* g = game.find(name);
                ASSERT_NE(g, nullptr) << name;
                // Rectangles count as clear when their overlap is under a pixel in either
                // direction: 200 by 0.5 passes, 200 by 3 fails.
                EXPECT_TRUE(banner.intersect(rectOf(*g)).width < 1 || banner.intersect(rectOf(*g)).height < 1)
                    << "the banner lies over " << name;
            }
            // Without this wait, the next call could find the old banner still at rest and measure
            // that one.
            game.runSeconds(3); // it goes
        };
        bannerAtRest({rosterButtons::ROSTER, "Balance", buttons::SETTINGS, gamesScreens::RATE_BUTTON});
        ASSERT_TRUE(game.click(buttons::PLAY));
        game.runSeconds(1);
        bannerAtRest({buttons::PAUSE, "ScoreText"});
    }
}
