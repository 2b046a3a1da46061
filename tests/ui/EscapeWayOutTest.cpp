// Esc is a way out of every dialog and screen a new player meets, through the
// real scenes: it takes the daily reward, leaves the roster, collects the
// offline earnings, puts the unlock alert off and closes the ad cards; and a
// press that closes one dialog does not also press the one under it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "content/interface/HomeView.h"
#include "content/interface/HouseAdCards.h"
#include "content/interface/LevelInterface.h"
#include "content/interface/RosterButton.h"
#include "content/scenes/GameScenes.h"
#include "core/GlobalValues.h"
#include "core/StoredKeys.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/ui/RectTransform.h"
#include "roster/LaunchNotification.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"
#include "ui/SettingsPanel.h"
#include "ui/UIManager.h"

using namespace spin;

namespace {
// False both for an object that cannot be found and for one that is hidden, so a card counts as
// closed whichever way it goes away.
bool shown(const char* name) {
    GameObject* g = GameObject::find(name);
    return g && g->activeInHierarchy();
}
// Polled by `runUntil` across scene changes, so the instance is tested before its screen is read;
// with no UIManager the answer is simply false.
bool levelComplete() {
    return UIManager::instance && UIManager::instance->levelCompleteScreen->activeInHierarchy();
}
// Needs the notification, its alert and an active parent chain; a missing link reads as no alert,
// not as a failure.
bool alertUp() {
    LaunchNotification* n = LaunchNotification::instance.get();
    return n && n->unlockAlert && n->unlockAlert->gameObject().activeInHierarchy();
}
// Runs on for a second after the press, so that what it set off has had time to happen before the
// caller looks.
void escape(GameHarness& game) {
    game.pressKey("Escape");
    game.runSeconds(1);
}
} // namespace

TEST(EscapeWayOut, EscLeavesEveryDialogAndScreenANewPlayerMeets) {
    HarnessOptions options;
    // The process id keeps test processes running side by side out of each other's saves, and the
    // removal clears what an earlier run with the same id left.
    options.dataDir = testing::TempDir() + "escape-way-out-" + std::to_string(getpid());
    std::filesystem::remove_all(options.dataDir);
    {
        // Lives in its own block so that it is gone before the second game opens the same data
        // directory.
        GameHarness game(options);
        // Fixed before the game starts, as the offline earnings at the end rest on the gap between
        // this noon and the later 14:00.
        WallClock::setFixed(DateTime(2027, 1, 4, 12, 0, 0));
        ASSERT_TRUE(game.startGame());
        game.runSeconds(1.5f);
        ASSERT_TRUE(game.hasButton(homeButtons::DAILY_CLAIM));
        escape(game);
        EXPECT_FALSE(game.hasButton(homeButtons::DAILY_CLAIM)) << "the day's reward is taken";
        EXPECT_GT(keys::money.get(), 0);
        game.runSeconds(1);

        ASSERT_TRUE(game.click(buttons::PLAY));
        Autopilot::install(AutopilotMode::Finish);
        ASSERT_TRUE(game.runUntil(levelComplete, 150));
        // Taken off as soon as the level is won, which leaves the presses on the result screen to
        // the test.
        Autopilot::uninstall();
        game.runSeconds(2);
        ASSERT_TRUE(game.click(buttons::LC_COLLECT_DOUBLE));
        game.runSeconds(1);
        ASSERT_TRUE(shown(HouseAdCards::REWARDED));
        escape(game);
        EXPECT_FALSE(shown(HouseAdCards::REWARDED)) << "the video closed early, as its X does";
        // Also shows that Esc closed only the card: had it reached the result screen below, there
        // would be nothing left to collect from.
        ASSERT_TRUE(levelComplete()) << "nothing doubled: the screen waits for a choice";
        ASSERT_TRUE(game.click(buttons::LC_COLLECT));
        ASSERT_TRUE(game.runUntil([] { return shown(HouseAdCards::INTERSTITIAL); }, 3));
        game.runSeconds(0.5f);
        escape(game);
        EXPECT_FALSE(shown(HouseAdCards::INTERSTITIAL));
        game.runSeconds(1);

        ASSERT_TRUE(game.click(buttons::PLAY));
        Autopilot::install(AutopilotMode::Finish);
        ASSERT_TRUE(game.runUntil(levelComplete, 150));
        Autopilot::uninstall();
        game.runSeconds(2);
        ASSERT_TRUE(game.click(buttons::LC_COLLECT));
        // Unlike after the first win, the ad card is optional here: it is closed if it comes
        // within 3 s, and otherwise the test goes on to the alert.
        if (game.runUntil([] { return shown(HouseAdCards::INTERSTITIAL); }, 3)) escape(game);
        ASSERT_TRUE(game.runUntil(alertUp, 5)) << "the second top was won";
        game.runSeconds(0.5f);
        escape(game);
        EXPECT_FALSE(alertUp());

        ASSERT_TRUE(game.click(rosterButtons::ROSTER));
        game.runSeconds(1);
        ASSERT_EQ(game.sceneName(), PLAYER_SELECTION_SCENE);
        escape(game);
        EXPECT_NE(game.sceneName(), PLAYER_SELECTION_SCENE) << "back on the home view";
        // Quits with the clock still at 12:00, so the next start finds exactly two hours gone by.
        Engine::quit();
    }
    // Two hours later: the offline pop-up, with the settings opened over it first.
    GameHarness game(options);
    WallClock::setFixed(DateTime(2027, 1, 4, 14, 0, 0));
    ASSERT_TRUE(game.startGame());
    game.runSeconds(1.5f);
    ASSERT_TRUE(game.hasButton(homeButtons::OFFLINE_COLLECT));
    // Puts two dialogs up at once, so the next Esc has to choose: it must close the settings and
    // leave the pop-up below with its button.
    SettingsPanel::instance->open();
    game.runSeconds(0.5f);
    escape(game);
    EXPECT_FALSE(SettingsPanel::instance->isOpen());
    EXPECT_TRUE(game.hasButton(homeButtons::OFFLINE_COLLECT)) << "the press closed the settings only";
    // Read after the settings have closed, so the difference belongs to the second Esc alone.
    const int before = keys::money.get();
    escape(game);
    EXPECT_FALSE(game.hasButton(homeButtons::OFFLINE_COLLECT));
    // The 1200 for two hours works out at 600 an hour; a double collection would show as 2400.
    EXPECT_EQ(keys::money.get(), before + 1200) << "two hours away, collected once";
    std::filesystem::remove_all(options.dataDir);
}
