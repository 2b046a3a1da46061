// The wiring of an assembled level scene that no single component checks.
#include <gtest/gtest.h>

#include "camera/CustomSmoothFollow.h"
#include "content/scenes/LevelScene.h"
#include "core/GameManager.h"
#include "core/SceneViewManager.h"
#include "core/SoundManager.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/input/SteeringTarget.h"
#include "platform/prefs/Prefs.h"
#include "player/MovementController.h"
#include "player/Touchpad.h"
#include "testing/GameHarness.h"

using namespace spin;

TEST(LevelScene, RigTopAndPadAreWiredTogether) {
    GameHarness game;
    keys::home.set(0); // straight into gameplay, where the pad is shown
    ASSERT_TRUE(game.loadLevel(1));
    game.step(2);
    const LevelSceneParts& parts = lastLevelScene();
    ASSERT_TRUE(parts.layoutLoaded);

    // The camera tagged "MainCamera" is the rig's child, with the multiplier blast under it.
    GameObject* camera = GameObject::findWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->transform().parent(), &parts.cameraRig->transform());
    ASSERT_EQ(camera->transform().childCount(), 1);
    EXPECT_EQ(camera->transform().child(0)->gameObject().tag, "multiplierBlast");
    EXPECT_EQ(GameManager::instance->cam.get(), parts.cameraRig.get());

    // The follow camera follows the follow target, which follows the top.
    auto* follow = parts.cameraRig->getComponent<CustomSmoothFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->target.get(), &parts.followTarget->transform());
    EXPECT_EQ(follow->bike.get(), &MovementController::instance->transform());
    // It rides with the top at a fixed lift above it, which puts the top low on screen.
    game.step(1);
    const Vec3 lift = parts.followTarget->transform().position() - MovementController::instance->transform().position();
    EXPECT_FLOAT_EQ(lift.x, 0);
    EXPECT_GT(lift.y, 0);
    game.step(30);
    const Vec3 later =
        parts.followTarget->transform().position() - MovementController::instance->transform().position();
    EXPECT_NEAR(math::distance(later, lift), 0, 1e-3f);

    // Keys and gamepad drag the same pad the top reads.
    ASSERT_NE(SteeringTarget::current(), nullptr);
    EXPECT_EQ(SteeringTarget::current()->gameObject().getComponent<Touchpad>(),
              MovementController::instance->touchpad.get());

    ASSERT_NE(SoundManager::instance.get(), nullptr);
    EXPECT_NE(SoundManager::findClip("BgMusic", SoundManager::instance->musics), nullptr);
}

TEST(LevelScene, TheRoadThatGivesWayIsHandedToTheTop) {
    GameHarness game;
    ASSERT_TRUE(game.loadLevel(2));
    game.step(2);
    Transform* road = MovementController::instance->tempRoad.get();
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->gameObject().tag, "ground");
    ASSERT_NE(road->parent(), nullptr);
    EXPECT_EQ(road->parent()->gameObject().name, "FallingDown");
}
