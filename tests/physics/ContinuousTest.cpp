// Fast bodies against thin solids, with and without continuous detection, and
// what continuous detection must not do (stop at a trigger volume).
#include <gtest/gtest.h>

#include "tests/physics/PhysicsFixture.h"

using namespace spin;
using namespace spin::test;

namespace {
// The player's top (radius 1.5) at a jump pad's 250 units per second, aimed at a
// wall 1 unit thick. It moves 5 units a step, more than its diameter plus the
// wall, and starts at a phase where no step ends overlapping the wall.
struct Shot {
    GameObject* ball;
    Recorder* wallSeen;
};
Shot shoot(CollisionDetection mode) {
    Physics::gravity = Vec3(0);
    GameObject* wall = object("wall", {0, 0, 0});
    box(wall, {20, 20, 1});
    auto* wallSeen = wall->addComponent<Recorder>();
    GameObject* b = object("top", {0, 0, -12.5f});
    Rigidbody* rb = ball(b, 1.5f);
    rb->setCollisionDetection(mode);
    rb->setVelocity({0, 0, 250});
    return {b, wallSeen};
}
} // namespace

TEST(Continuous, FastSphereStopsAtAThinWall) {
    Shot s = shoot(CollisionDetection::Continuous);
    for (int i = 0; i < 20; ++i) {
        steps(1);
        ASSERT_LT(s.ball->transform().position().z, -1.4f) << "passed into the wall at step " << i;
    }
    EXPECT_GE(s.wallSeen->count("enter"), 1);
}

// Why continuous detection exists: discrete steps jump clean over the wall.
TEST(Continuous, DiscreteSphereTunnelsThroughAThinWall) {
    Shot s = shoot(CollisionDetection::Discrete);
    steps(20);
    EXPECT_GT(s.ball->transform().position().z, 50.0f);
    EXPECT_TRUE(s.wallSeen->events.empty());
}

TEST(Continuous, TriggerVolumesDoNotStopAContinuousBody) {
    Physics::gravity = Vec3(0);
    GameObject* volume = object("volume", {0, 0, 0});
    box(volume, {20, 20, 6}, true); // deeper than 5 per step minus the diameter of 3
    auto* seen = volume->addComponent<Recorder>();
    GameObject* b = object("top", {0, 0, -12.5f});
    Rigidbody* rb = ball(b, 1.5f);
    rb->setCollisionDetection(CollisionDetection::Continuous);
    rb->setVelocity({0, 0, 250});
    steps(20);
    EXPECT_NEAR(b->transform().position().z, -12.5f + 100, 1e-2f);
    EXPECT_EQ(seen->count("tenter"), 1);
    EXPECT_EQ(seen->count("texit"), 1);
}
