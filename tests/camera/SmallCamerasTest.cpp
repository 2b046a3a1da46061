// The small camera components: fixed-offset follow, drift, transform copy,
// the damped follow and the lane-scaled plate that faces the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/CameraController.h"
#include "camera/ChaseCamera.h"
#include "camera/FollowTarget.h"
#include "camera/LookAtScript.h"
#include "camera/TempFollowScript.h"
#include "core/GlobalValues.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "player/MovementController.h"

using namespace spin;

namespace {
// The step handed to every engine call in these tests. The growth expected in the last test is
// worked out from this same value, so a frame run with another step would no longer match it.
constexpr float frame = 1.0f / 60.0f;
}

// The camera starts at (1, 7, -7) and the player at (1, 2, 3), an offset of (0, 5, -10). With the
// player moved to (4, 2, 103), the camera belongs at (4, 7, 93).
TEST(CameraController, KeepsTheOffsetItStartedWith) {
    GameObject* player = GameObject::create("Player");
    player->transform().setPosition({1, 2, 3});
    GameObject* cam = GameObject::create("Cam");
    cam->transform().setPosition({1, 7, -7});
    cam->addComponent<CameraController>()->player = player;
    // This frame runs before the player moves, so the component starts while the two still stand
    // at the distance to be kept.
    Engine::runFrames(1, frame);
    player->transform().setPosition({4, 2, 103});
    Engine::runFrames(1, frame);
    EXPECT_EQ(cam->transform().position(), Vec3(4, 7, 93));
}

TEST(ChaseCamera, DriftsAlongXAtItsSpeed) {
    GameObject* cam = GameObject::create("Cam");
    cam->transform().setPosition({0, 3, 4});
    cam->addComponent<ChaseCamera>();
    Engine::runGameSeconds(2, frame);
    // 40 units in 2 s is a speed of 20 units a second. One frame covers about 0.33 units, so the
    // tolerance of 0.5 allows for a frame more or less.
    EXPECT_NEAR(cam->transform().position().x, 40, 0.5f);
    EXPECT_EQ(cam->transform().position().y, 3);
    EXPECT_EQ(cam->transform().position().z, 4);
}

TEST(FollowTarget, CopiesLocalPositionAndRotation) {
    GameObject* parent = GameObject::create("Parent");
    // The parent sets the target's local and world positions apart: (1, 2, 3) locally is (101, 2,
    // 3) in the world. The copy has no parent, so a world position copied by mistake would show as
    // x 101.
    parent->transform().setPosition({100, 0, 0});
    GameObject* target = GameObject::create("Target", &parent->transform());
    target->transform().setLocalPosition({1, 2, 3});
    target->transform().setLocalEulerAngles({0, 30, 0});
    GameObject* copy = GameObject::create("Copy");
    auto* f = copy->addComponent<FollowTarget>();
    Engine::runFrames(1, frame); // no target: nothing happens
    EXPECT_EQ(copy->transform().position(), Vec3(0));
    f->target = &target->transform();
    Engine::runFrames(1, frame);
    EXPECT_EQ(copy->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(copy->transform().localEulerAngles().y, 30, 1e-3f);
}

TEST(TempFollowScript, SettlesBehindAndAboveTheTargetLookingAtIt) {
    GameObject* target = GameObject::create("Target");
    target->transform().setPosition({0, 1, 50});
    GameObject* cam = GameObject::create("Cam");
    auto* f = cam->addComponent<TempFollowScript>();
    f->target = &target->transform();
    f->distance = 8;
    f->height = 3;
    // The follow is damped, so the camera needs time to come to rest. The target is not turned and
    // faces along +z, which puts the resting place at z 50 - 8 = 42 and y 1 + 3 = 4.
    Engine::runGameSeconds(10, frame);
    const Vec3 p = cam->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 4, 1e-2f);
    EXPECT_NEAR(p.z, 42, 1e-2f);
    const Vec3 toTarget = math::normalized(target->transform().position() - p);
    // 0.9999 allows an error of about 0.8 degrees. A camera held level would reach only about
    // 0.94, because the target lies 3 below it and 8 ahead, so the downward tilt is tested too.
    EXPECT_GT(glm::dot(cam->transform().forward(), toTarget), 0.9999f);
}

// The size depends on how far x is from the middle, the same on both sides: up to 4 gives 8.7 by
// 9.5, the band beyond it 12 by 12, and past 8.6 it is 14.5 by 14. The second argument comes back
// unchanged as the z scale.
TEST(LookAtScript, LaneScaleBands) {
    struct Case {
        float x;
        Vec3 scale;
    };
    // The narrow bands 8.5..8.6 and -8.6..-8.5 fall to the last case.
    const Case cases[] = {
        {0.0f, {8.7f, 9.5f, 2}},   {-4.0f, {8.7f, 9.5f, 2}}, {4.01f, {12, 12, 2}},
        {-6.0f, {12, 12, 2}},      {8.49f, {12, 12, 2}},     {8.55f, {8.7f, 9.5f, 2}},
        {-8.55f, {8.7f, 9.5f, 2}}, {8.61f, {14.5f, 14, 2}},  {-12.0f, {14.5f, 14, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(LookAtScript::laneScale(c.x, 2), c.scale) << "x " << c.x;
}

TEST(LookAtScript, GrowsByLaneOnlyWhileGroundedInARunAndFacesTheCamera) {
    GameObject* cam = GameObject::create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({0, 10, -20});
    GameObject* top = GameObject::create("Top");
    // An x of 8.55 lies in the narrow gap between two bands, so the plate's goal is 8.7 by 9.5 and
    // it shrinks from its 10 by 10.
    top->transform().setPosition({8.55f, 0, 0});
    auto* mc = top->addComponent<MovementController>();
    mc->setEnabled(false); // only its grounded flag is read here
    GameObject* plate = GameObject::create("Plate");
    plate->transform().setLocalScale({10, 10, 2});
    auto* look = plate->addComponent<LookAtScript>();
    look->Player = &top->transform();
    look->turnScaling = true;

    Engine::runFrames(10, frame); // not started: nothing
    EXPECT_EQ(plate->transform().localScale(), Vec3(10, 10, 2));
    // The test never assigns mainCamera, so the component must have found the camera itself, and
    // before the run has started.
    EXPECT_EQ(look->mainCamera.get(), &cam->transform());

    GlobalValues::gameStarted = true;
    // In a run but off the ground, the plate already turns to the camera while its size stays as
    // it was. The two effects have separate conditions.
    mc->isGrounded = false;
    Engine::runFrames(10, frame);
    EXPECT_EQ(plate->transform().localScale(), Vec3(10, 10, 2));
    const Vec3 toCam = math::normalized(cam->transform().position() - plate->transform().position());
    EXPECT_GT(glm::dot(plate->transform().forward(), toCam), 0.9999f);

    mc->isGrounded = true;
    Engine::runFrames(1, frame);
    const Vec3 s = plate->transform().localScale();
    // One frame closes 5 * frame = 1/12 of the gap: x goes from 10 to about 9.892 and y from 10 to
    // about 9.958. This pins the rate, while the checks after five more seconds pin the end value.
    EXPECT_NEAR(s.x, 10 + (8.7f - 10) * 5 * frame, 1e-4f);
    EXPECT_NEAR(s.y, 10 + (9.5f - 10) * 5 * frame, 1e-4f);
    EXPECT_EQ(s.z, 2);
    Engine::runGameSeconds(5, frame);
    EXPECT_NEAR(plate->transform().localScale().x, 8.7f, 1e-3f);
    EXPECT_NEAR(plate->transform().localScale().y, 9.5f, 1e-3f);
}
