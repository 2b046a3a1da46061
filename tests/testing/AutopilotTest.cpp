// The autopilot across many scene loads: every new home view gets its Play
// click, even when the new scene's objects are made where the old ones were.
#include <gtest/gtest.h>

#include "content/interface/InterfaceKit.h"
#include "content/interface/LevelInterface.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"

using namespace spin;

TEST(Autopilot, ClicksPlayInEveryHomeViewAcrossSceneLoads) {
    GameHarness game;
    keys::receivedRewardDayNum.set(1); // today's reward taken: no panel over Play
    Autopilot::install(AutopilotMode::Finish);
    constexpr int loads = 12;
    for (int i = 0; i < loads; ++i) {
        keys::home.set(1);
        ASSERT_TRUE(game.loadLevel(1));
        game.runSeconds(Autopilot::instance->playDelay + 0.5f);
        ASSERT_TRUE(GlobalValues::gameStarted) << "home view " << i + 1 << " was never left";
        EXPECT_EQ(Autopilot::instance->playClicks(), i + 1);
    }
}

// The allocator hands a freed block of the same size straight back, so a view
// manager made right after the old one died usually sits at the old address.
// A pointer comparison would take it for the old scene and never click Play.
TEST(Autopilot, ANewViewManagerAtTheOldAddressIsStillANewScene) {
    GameHarness game;
    Autopilot::install(AutopilotMode::Finish);
    Canvas* canvas = Canvas::create("Home", 0);
    kit::button(buttons::PLAY, &canvas->transform(), {0.5f, 0.5f}, {0, 0}, {400, 200}, kit::ButtonLook{}, [] {});
    GameObject* holder = GameObject::create("Views");
    const void* previous = nullptr;
    bool reused = false;
    for (int i = 0; i < 4; ++i) {
        keys::home.set(1); // each opens in the home view
        SceneViewManager* views = holder->addComponent<SceneViewManager>();
        reused = reused || views == previous;
        previous = views;
        game.runSeconds(Autopilot::instance->playDelay + 0.3f);
        EXPECT_EQ(Autopilot::instance->playClicks(), i + 1) << "view manager " << i + 1;
        destroy(views);
        game.step(1);
    }
    if (!reused) GTEST_SKIP() << "this allocator never reused the address, so the case did not arise";
}
