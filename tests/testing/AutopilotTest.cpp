// The autopilot across many scene loads: every new home view gets its Play
// click, even when the new scene's objects are made where the old ones were.
#include <gtest/gtest.h>

#include "testing/Autopilot.h"
#include "testing/GameHarness.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "platform/prefs/Prefs.h"

using namespace spin;

TEST(Autopilot, ClicksPlayInEveryHomeViewAcrossSceneLoads) {
    GameHarness game;
    Autopilot::install(AutopilotMode::Finish);
    constexpr int loads = 12;
    for (int i = 0; i < loads; ++i) {
        Prefs::setInt(SceneViewManager::HOME_KEY, 1);
        ASSERT_TRUE(game.loadLevel(1));
        game.runSeconds(Autopilot::instance->playDelay + 0.5f);
        ASSERT_TRUE(GlobalValues::gameStarted) << "home view " << i + 1 << " was never left";
        EXPECT_EQ(Autopilot::instance->playClicks(), i + 1);
    }
}
