// A ball driven fast over many road pieces laid end to end must stay on the road.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/physics/PhysicsFixture.h"

using namespace spin;
using namespace spin::test;

namespace {
// Drives like the player's top: forward speed set every step, height-dependent gravity.
class Drive : public Component {
public:
    Rigidbody* rb = nullptr;
    float speed = 0;
    float highest = 0;
    void fixedUpdate() override {
        Vec3 v = rb->velocity();
        rb->setVelocity({v.x, v.y, speed});
        float y = transform().position().y;
        if (y > 0) Physics::gravity = Vec3(0, -0.65f * y - 9.8f, 0);
        highest = std::max(highest, y);
    }
};

// Highest centre height of a ball of radius 1.5 rolled at `speed` from z = start
// over 2000 units of 5-unit pieces (400 joints).
float highestOverJoints(float speed, float start, bool smooth) {
    Engine::reset();
    Physics::smoothJoints = smooth;
    for (int i = 0; i < 400; ++i) box(object("road", {0, -0.5f, 2.5f + 5.0f * i}), {30, 1, 5})->setRoad(true);
    GameObject* top = object("top", {0, 1.5f, start});
    auto* drive = top->addComponent<Drive>();
    drive->rb = ball(top, 1.5f);
    drive->rb->setCollisionDetection(CollisionDetection::Continuous);
    drive->speed = speed;
    while (top->transform().position().z < 1990 && top->transform().position().y > -10) steps(1);
    return drive->highest;
}
} // namespace

const float Starts[] = {1.0f, 2.3f, 4.1f}; // where the ball meets the joints differs with each

TEST(RoadJoints, BallStaysOnTheRoadAcrossManyJoints) {
    for (float speed : {80.0f, 200.0f, 250.0f})
        for (float start : Starts) {
            SCOPED_TRACE(testing::Message() << speed << " from " << start);
            EXPECT_LT(highestOverJoints(speed, start, true), 1.5f + 0.05f);
        }
}

// The fault the smoothing removes: the same runs on Bullet's own contacts hop
// several units high. (At 250 a step is exactly one piece long, so the ball meets
// every joint at the same phase and the outcome is all or nothing; not used here.)
TEST(RoadJoints, WithoutSmoothingTheBallHops) {
    for (float speed : {80.0f, 200.0f})
        for (float start : Starts) {
            SCOPED_TRACE(testing::Message() << speed << " from " << start);
            EXPECT_GT(highestOverJoints(speed, start, false), 1.5f + 3.0f);
        }
}
