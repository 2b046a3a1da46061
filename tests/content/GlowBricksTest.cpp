// The glow bricks of a real level scene: the scene holds the brick colours,
// so a brick the top runs over flashes yellow and turns cyan 1.3 s later.
#include <gtest/gtest.h>

#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "player/MovementController.h"
#include "testing/GameHarness.h"
#include "track/ColorRefGroundBricks.h"

using namespace spin;

TEST(GlowBricks, ABrickTheTopRunsOverFlashesAndResets) {
    GameHarness game;
    keys::home.set(0);
    ASSERT_TRUE(game.loadLevel(1));
    game.step(2);
    ColorRefGroundBricks* colours = ColorRefGroundBricks::instance.get();
    ASSERT_NE(colours, nullptr);

    // Put the first brick of the level in front of the top.
    GameObject* brick = nullptr;
    for (GameObject* g : GameObject::findGameObjectsWithTag("MatObjects")) brick = brick ? brick : g;
    ASSERT_NE(brick, nullptr);
    GameObject* other = nullptr;
    for (GameObject* g : GameObject::findGameObjectsWithTag("MatObjects")) other = g != brick ? g : other;
    const Vec3 top = MovementController::instance->transform().position();
    brick->transform().setPosition(Vec3(top.x, 0, top.z + 4));
    auto* renderer = brick->getComponent<MeshRenderer>();
    const Color before = renderer->material()->getColor(Material::glowColorProperty);
    EXPECT_NE(before, colours->brickColor);

    ASSERT_TRUE(game.runUntil(
        [&] { return renderer->material()->getColor(Material::glowColorProperty) == colours->brickColor; }, 5));
    const float flashed = Time::time;
    game.runGameSeconds(1.2f);
    EXPECT_EQ(renderer->material()->getColor(Material::glowColorProperty), colours->brickColor);
    ASSERT_TRUE(game.runUntil(
        [&] { return renderer->material()->getColor(Material::glowColorProperty) == colours->brickResetColor; }, 1));
    EXPECT_NEAR(Time::time - flashed, 1.3f, 0.05f);
    // A brick the top never met keeps its own glow.
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getComponent<MeshRenderer>()->material()->getColor(Material::glowColorProperty), before);
}
