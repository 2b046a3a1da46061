// A sphere driven along a long box (a top on a road piece) stays in contact
// every step, and every contact normal it hears points up out of the road.
#include <gtest/gtest.h>

#include "tests/physics/PhysicsFixture.h"

using namespace spin;
using namespace spin::test;

TEST(SlidingContact, ASphereDrivenAlongARoadKeepsItsContactWithUpwardNormals) {
    Physics::gravity = Vec3(0, -10.8f, 0);
    GameObject* road = object("Road", Vec3(0, -1, 1525));
    box(road, Vec3(30, 2, 3150));
    GameObject* top = object("Top", Vec3(0, 1.5f, 0));
    Rigidbody* rb = ball(top, 1.5f, 100);
    rb->setConstraints(FreezeRotation);
    auto* rec = top->addComponent<Recorder>();
    const int stepsRun = 300;
    for (int i = 0; i < stepsRun; ++i) {
        if (rb->velocity().z < 100) rb->addForce(Vec3(0, 0, 200), ForceMode::Acceleration);
        steps();
    }
    ASSERT_GT(top->transform().position().z, 200) << "the sphere slid along the road";
    EXPECT_EQ(rec->count("exit"), 0) << "the contact never broke";
    EXPECT_EQ(rec->count("enter") + rec->count("stay"), stepsRun);
    int down = 0;
    for (const auto& e : rec->events)
        for (const ContactPoint& p : e.contacts) down += p.normal.y < 0.99f;
    EXPECT_EQ(down, 0);
}
