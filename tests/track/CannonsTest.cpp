// The rotating cannons and the prop spinner: rates, the four-move sweep and
// its rest heading, the half turn's sense and its jumps, the axis flags.
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "core/GameManager.h"
#include "track/AxisRotationScript.h"
#include "track/NewRotatingCannons.h"
#include "track/RotatingCannons.h"
#include "track/RotatingCannonsRoutine.h"

using namespace spin;
using namespace spin::tracktest;

namespace {
void runTo(float start, float t) {
    Engine::runGameSeconds(start + t - Time::time, frame);
}
} // namespace

TEST(RotatingCannons, CubeSpinsAt90AndHandleTurnsAt180DegreesASecond) {
    GameObject* cube = GameObject::create("Cube");
    GameObject* handle = GameObject::create("Handle");
    auto* c = GameObject::create("Cannon")->addComponent<RotatingCannons>();
    c->rotatingCube = &cube->transform();
    c->cannonHandle = &handle->transform();
    c->rotateLeft = true;
    Engine::runGameSeconds(0.4f, frame);
    EXPECT_NEAR(angleX(cube->transform()), 90.0f * Time::time, 2);
    EXPECT_NEAR(angleY(handle->transform()), 180.0f * Time::time, 3);
}

TEST(RotatingCannonsRoutine, SweepsAQuarterTurnEachWayAroundItsRestHeading) {
    struct Case {
        bool right, left;
        float sceneStart;
        float rest;
    };
    const Case cases[] = {{true, false, 0, 180}, {false, true, 0, 0}, {true, true, 0, 0}, {false, false, 30, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "right " << c.right << " left " << c.left);
        Engine::reset();
        GameObject* g = GameObject::create("Cannon");
        auto* r = g->addComponent<RotatingCannonsRoutine>();
        r->RightRotation = c.right;
        r->LeftRotation = c.left;
        r->StartRotation = c.sceneStart;
        Engine::runFrames(1, frame);
        const float t0 = Time::time - frame; // the sweep began in that frame
        EXPECT_LT(offBy(g->transform(), {0, c.rest, 0}), 4.0f);
        const float headings[] = {-90, c.rest, 90, c.rest, -90};
        for (int k = 1; k <= 5; ++k) {
            runTo(t0, static_cast<float>(k) + 0.02f);
            EXPECT_LT(offBy(g->transform(), {0, headings[k - 1], 0}), 4.0f) << "after move " << k;
        }
    }
}

TEST(NewRotatingCannons, SenseFlagsChooseTheTargetAnticlockwiseWinning) {
    struct Case {
        bool clockwise, anticlockwise;
        float target;
    };
    for (const Case& c : {Case{true, false, -180}, Case{false, true, 180}, Case{true, true, 180}}) {
        SCOPED_TRACE(testing::Message() << "clockwise " << c.clockwise << " anticlockwise " << c.anticlockwise);
        Engine::reset();
        GameObject* g = GameObject::create("Cannon");
        auto* n = g->addComponent<NewRotatingCannons>();
        n->clockWiseDirection = c.clockwise;
        n->antiClockWiseDirection = c.anticlockwise;
        Engine::runGameSeconds(0.3f, frame);
        EXPECT_EQ(n->clockRotation, c.target);
        // The sign of the target is the sense of the turn: a positive turn
        // about y swings the forward axis towards +x.
        EXPECT_GT(g->transform().forward().x * c.target, 0);
    }
}

TEST(NewRotatingCannons, HalfTurnJumpsHomeAfter1Point1SecondsAndTheCycleLasts2Point6) {
    GameObject* g = GameObject::create("Cannon");
    g->addComponent<NewRotatingCannons>()->antiClockWiseDirection = true;
    Engine::runFrames(1, frame);
    const float t0 = Time::time - frame;
    // The moments the cannon first stands exactly half round, cycle after cycle.
    std::vector<float> halfTurns;
    bool wasHalf = false;
    float shortOfRest = 0;
    while (Time::time < t0 + 6.6f) {
        Engine::runFrames(1, frame);
        const bool half = offBy(g->transform(), {0, 180, 0}) < 0.01f;
        if (half && !wasHalf) halfTurns.push_back(Time::time - t0);
        wasHalf = half;
        if (std::fabs(Time::time - t0 - 2.5f) < 0.5f * frame) shortOfRest = offBy(g->transform(), {0, 0, 0});
    }
    // Each phase ends on the first frame past its time, so a cycle may run a few frames long.
    ASSERT_EQ(halfTurns.size(), 3u);
    EXPECT_NEAR(halfTurns[0], 1.1f, 2 * frame);
    EXPECT_NEAR(halfTurns[1] - halfTurns[0], 2.6f, 4 * frame);
    EXPECT_NEAR(halfTurns[2] - halfTurns[1], 2.6f, 4 * frame);
    // In the pause before the exact reset it is still a little way off rest.
    EXPECT_GT(shortOfRest, 0.5f);
    EXPECT_LT(shortOfRest, 20.0f);
}

TEST(AxisRotationScript, TurnsAboutTheOneFlaggedAxisInTheOneFlaggedSense) {
    struct Case {
        bool x, y, z, cw, acw;
        Vec3 perSecond; // expected degrees per second about x, y, z
    };
    const Case cases[] = {
        {true, false, false, true, false, {270, 0, 0}}, {false, true, false, false, true, {0, -270, 0}},
        {false, false, true, true, false, {0, 0, 270}}, {true, true, false, true, false, {0, 0, 0}},
        {false, true, false, true, true, {0, 0, 0}},    {false, false, false, true, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << c.y << c.z << " cw " << c.cw << " acw " << c.acw);
        Engine::reset();
        GameObject* g = GameObject::create("Prop");
        auto* a = g->addComponent<AxisRotationScript>();
        a->rotateInX = c.x;
        a->rotateInY = c.y;
        a->rotateInZ = c.z;
        a->clockWiseDirection = c.cw;
        a->antiClockWiseDirection = c.acw;
        Engine::runGameSeconds(0.2f, frame);
        const Vec3 expected = c.perSecond * Time::time;
        EXPECT_LT(offBy(g->transform(), expected), 4.0f);
    }
}

TEST(AxisRotationScript, StopsWhenTheRunIsOver) {
    GameObject* managers = GameObject::create("GameManagers");
    auto* gm = managers->addComponent<GameManager>();
    GameObject* g = GameObject::create("Prop");
    auto* a = g->addComponent<AxisRotationScript>();
    a->rotateInY = true;
    a->clockWiseDirection = true;
    Engine::runGameSeconds(0.1f, frame);
    gm->gameOverFlag = true;
    const Quat held = g->transform().rotation();
    Engine::runGameSeconds(0.5f, frame);
    EXPECT_EQ(g->transform().rotation(), held);
    EXPECT_GT(math::angle(held, math::identity()), 10);
}
