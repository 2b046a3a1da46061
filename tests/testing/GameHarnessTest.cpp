// The harness drives the real input path: a finger on the steering pad, the
// steering keys and Esc reach the run as a player's would.
#include <gtest/gtest.h>

#include "content/interface/LevelInterface.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "player/MovementController.h"
#include "testing/GameHarness.h"
#include "ui/UIManager.h"

using namespace spin;

namespace {
float topX() {
    return MovementController::instance->transform().position().x;
}

// With the home key at 0 the level opens straight into the run, without a Play click. The
// assertion stops the helper if the run has not begun in time.
void startRun(GameHarness& game) {
    keys::home.set(0);
    ASSERT_TRUE(game.loadLevel(1));
    game.runSeconds(1.5f);
    ASSERT_TRUE(GlobalValues::gameStarted);
}
} // namespace

TEST(GameHarness, FingerDragOnThePadSteersTheTop) {
    GameHarness game;
    startRun(game);
    const float x0 = topX();
    // A positive drag must raise x and a negative one lower it. The margin of 2 keeps small drift
    // from passing as steering.
    game.steer(12, 30);
    EXPECT_GT(topX(), x0 + 2);
    const float x1 = topX();
    game.steer(-12, 30);
    EXPECT_LT(topX(), x1 - 2);
}

TEST(GameHarness, SteeringKeysAndEscapeReachTheRun) {
    GameHarness game;
    startRun(game);
    const float x0 = topX();
    // One letter key and one arrow key are tried, one for each direction, so both sets of keys are
    // covered.
    game.holdKey("D");
    game.runSeconds(0.3f);
    game.releaseKey("D");
    game.step(2);
    EXPECT_GT(topX(), x0 + 2);
    const float x1 = topX();
    game.holdKey("Left");
    game.runSeconds(0.3f);
    game.releaseKey("Left");
    game.step(2);
    EXPECT_LT(topX(), x1 - 2);

    // The first Escape stops game time and the second restores it, so the key works as a toggle.
    game.pressKey("Escape");
    EXPECT_TRUE(GlobalValues::isPaused);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(UIManager::instance->pauseScreen->activeInHierarchy());
    game.pressKey("Escape");
    EXPECT_FALSE(GlobalValues::isPaused);
    EXPECT_EQ(Time::timeScale, 1);
}

TEST(GameHarness, ClickingAMissingOrHiddenButtonSaysNo) {
    GameHarness game;
    startRun(game);
    EXPECT_FALSE(game.click("NoSuchButton"));
    EXPECT_FALSE(game.click(buttons::PLAY)); // the home canvas is hidden in a run
    EXPECT_TRUE(game.hasButton(buttons::PAUSE));
}
