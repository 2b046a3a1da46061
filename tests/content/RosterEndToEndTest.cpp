// A fresh player's way to a second top, headless through the real scenes:
// levels played until the first unlock, its banner at the end of that run,
// its alert on the next scene, the top taken on the selection screen and
// then the one on the road.
#include <gtest/gtest.h>

#include "content/interface/LevelInterface.h"
#include "content/interface/NotificationCanvas.h"
#include "content/interface/RosterButton.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/PlayerSelectionScene.h"
#include "core/SelectedPlayerInitializer.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/MovementController.h"
#include "roster/LaunchNotification.h"
#include "roster/PlayerSelection.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"
#include "ui/UIManager.h"

using namespace spin;

namespace {
// An unlock banner; the streak's day banner comes down the same way.
bool bannerUp() {
    LaunchNotification* n = LaunchNotification::instance.get();
    return n && n->notificationBanner && n->notificationBanner->gameObject().activeSelf() &&
           n->notificationDisText->text.find("Consecutive Day") == std::string::npos;
}
bool alertUp() {
    LaunchNotification* n = LaunchNotification::instance.get();
    return n && n->unlockAlert && n->unlockAlert->gameObject().activeSelf();
}
} // namespace

TEST(RosterEndToEnd, AFreshPlayerWinsASecondTopAndRacesWithIt) {
    GameHarness game;
    Settings::current().adsOff = true; // no interstitial over the alert after Collect
    ASSERT_TRUE(game.startGame());
    EXPECT_EQ(Prefs::getInt(keys::playerStats(2), -9), -9);
    Autopilot::install(AutopilotMode::FinishCollect);

    // The second top comes with the second level passed.
    ASSERT_TRUE(game.runUntil(bannerUp, 400)) << "levels passed: " << Prefs::getInt(keys::fiveLevelsPassed);
    Autopilot::uninstall();
    EXPECT_EQ(Prefs::getInt(keys::fiveLevelsPassed), 2);
    EXPECT_EQ(Prefs::getInt(keys::playerStats(2)), 1);
    EXPECT_EQ(LaunchNotification::instance->notificationDisText->text, "Pass 2 Levels ");
    const std::string runScene = game.sceneName();

    ASSERT_TRUE(game.runUntil([] { return UIManager::instance->levelCompleteScreen->activeInHierarchy(); }, 10));
    ASSERT_TRUE(game.click(buttons::LC_COLLECT));
    ASSERT_TRUE(game.runUntil(alertUp, 5));
    EXPECT_NE(game.sceneName(), runScene);
    EXPECT_EQ(LaunchNotification::instance->name_unlockAler_Text->text, "Comet");
    EXPECT_EQ(Prefs::getInt(keys::playerStats(2)), 2);

    game.runSeconds(0.3f); // the panel slides in
    ASSERT_TRUE(game.click(notificationButtons::CLOSE));
    game.runSeconds(0.5f);
    EXPECT_FALSE(alertUp());
    ASSERT_TRUE(game.click(rosterButtons::ROSTER));
    game.step(2);
    ASSERT_EQ(game.sceneName(), PLAYER_SELECTION_SCENE);
    PlayerSelection* comet = game.find("Player_2")->getComponent<PlayerSelection>();
    EXPECT_EQ(comet->shownBackground(), PlayerSelectionData::bgNew);
    ASSERT_TRUE(game.click("Player_2"));
    EXPECT_EQ(comet->shownBackground(), PlayerSelectionData::bgSelected);
    EXPECT_EQ(keys::selectedPlayer.get(0), 2);

    ASSERT_TRUE(game.click(selectionButtons::BACK));
    ASSERT_TRUE(game.runUntil([] { return MovementController::instance != nullptr; }, 2));
    game.runSeconds(1);
    ASSERT_TRUE(game.click(buttons::PLAY)) << game.sceneName();
    game.runSeconds(2);
    // Comet's rider wears the fin; the first top's does not.
    Transform& top = MovementController::instance->transform();
    EXPECT_NE(top.find("Bike/Character/HatFin"), nullptr);
    EXPECT_GT(top.position().z, -240) << "it is racing";
}
