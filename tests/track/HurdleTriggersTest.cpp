// The volume ahead of a hazard and the two self-moving bodies: the drop and
// its -999 sentinel, the 3 s re-arm, the local ping-pong move, the cannon and
// hammer switches, the one-shot and endless slides, the side roller's turns.
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"
#include "track/HammerCannons.h"
#include "track/HammerEffect.h"
#include "track/MoveCubeTrigger.h"
#include "track/RotatingCannons.h"
#include "track/RotatingCannonsRoutine.h"
#include "track/RotatingRollingGuage.h"
#include "track/SideRolling.h"

using namespace spin;
using namespace spin::tracktest;

namespace {
struct Hurdle {
    GameObject* cube;
    MoveCubeTrigger* trigger;
    GameObject* top;
};

// A "tag" volume at the origin driving a cube at `cubeAt`.
Hurdle makeHurdle(const char* tag, Vec3 cubeAt = Vec3(3, 20, 40)) {
    Hurdle h;
    h.cube = GameObject::create("Cube");
    h.cube->transform().setPosition(cubeAt);
    h.trigger = volume(tag)->addComponent<MoveCubeTrigger>();
    h.trigger->droppingCube = &h.cube->transform();
    h.top = visitor();
    return h;
}
} // namespace

TEST(MoveCubeTrigger, WorldDropKeepsEachCoordinateLeftAtTheSentinel) {
    // All three at -999: a tween to where the cube already is.
    Hurdle still = makeHurdle("Hurdles");
    settle();
    enter(still.top, &still.trigger->gameObject());
    EXPECT_TRUE(still.trigger->triggered);
    for (int i = 0; i < 40; ++i) {
        Engine::runFrames(1, frame);
        EXPECT_EQ(still.cube->transform().position(), Vec3(3, 20, 40));
    }
}

TEST(MoveCubeTrigger, OnlyYRangeDropsStraightDownWithAnEaseOutExpo) {
    Hurdle h = makeHurdle("Hurdles");
    h.trigger->yRange = 2;
    h.trigger->fallingTime = 1;
    settle();
    enter(h.top, &h.trigger->gameObject());
    const float startTime = Time::time;
    // An ease-out exponential is most of the way down at a quarter of the time.
    Engine::runGameSeconds(0.25f, frame);
    const Vec3 quarter = h.cube->transform().position();
    EXPECT_FLOAT_EQ(quarter.x, 3);
    EXPECT_FLOAT_EQ(quarter.z, 40);
    const float done = (20 - quarter.y) / 18;
    EXPECT_GT(done, 0.65f);
    EXPECT_LT(done, 0.97f);
    Engine::runGameSeconds(1.0f - (Time::time - startTime) + 0.05f, frame);
    EXPECT_NEAR(h.cube->transform().position().y, 2, 1e-3);
    EXPECT_FLOAT_EQ(h.cube->transform().position().x, 3);
    EXPECT_FLOAT_EQ(h.cube->transform().position().z, 40);
}

TEST(MoveCubeTrigger, HurdlesVolumeIsBlindForThreeSecondsThenFiresAgain) {
    Hurdle h = makeHurdle("Hurdles");
    h.trigger->yRange = 0;
    settle();
    enter(h.top, &h.trigger->gameObject());
    runSeconds(1.2f);
    ASSERT_NEAR(h.cube->transform().position().y, 0, 1e-3);
    // Put the cube back up so that a second firing shows.
    h.cube->transform().setPosition({3, 20, 40});
    leave(h.top);
    enter(h.top, &h.trigger->gameObject()); // about 1.3 s after the first entry
    runSeconds(1.0f);
    EXPECT_FLOAT_EQ(h.cube->transform().position().y, 20);
    EXPECT_TRUE(h.trigger->triggered);
    runSeconds(0.8f); // past 3 s
    EXPECT_FALSE(h.trigger->triggered);
    leave(h.top);
    enter(h.top, &h.trigger->gameObject());
    runSeconds(1.2f);
    EXPECT_NEAR(h.cube->transform().position().y, 0, 1e-3);
}

TEST(MoveCubeTrigger, NewArrangementMovesLocallyAndPingPongsForEver) {
    Hurdle h = makeHurdle("Hurdles");
    GameObject* parent = GameObject::create("Parent");
    parent->transform().setPosition({0, 100, 0});
    h.cube->transform().setParent(&parent->transform(), false);
    h.cube->transform().setLocalPosition({1, 4, 2});
    h.trigger->newArrangement = true;
    h.trigger->yRange = -4; // taken as it is: no sentinel test in this mode
    h.trigger->effectType = Ease::Linear;
    h.trigger->usePingPong = true;
    settle();
    enter(h.top, &h.trigger->gameObject());
    runSeconds(0.5f);
    EXPECT_NEAR(h.cube->transform().localPosition().y, 0, 0.3f); // linear: half way
    runSeconds(0.5f);
    EXPECT_NEAR(h.cube->transform().localPosition().y, -4, 0.3f);
    runSeconds(1.0f);
    EXPECT_NEAR(h.cube->transform().localPosition().y, 4, 0.3f); // and back
    runSeconds(2.0f);
    EXPECT_NEAR(h.cube->transform().localPosition().y, 4, 0.3f);
    EXPECT_TRUE(Tween::isTweening(h.cube->transform()));
    EXPECT_FLOAT_EQ(h.cube->transform().localPosition().x, 1);
    EXPECT_FLOAT_EQ(h.cube->transform().localPosition().z, 2);
}

TEST(MoveCubeTrigger, CannonAndHammerVolumesEnableOnlyTheComponentTheirTagAndFlagName) {
    struct Case {
        const char* tag;
        bool cannonMotion;
        int enabled; // 0 RotatingCannons, 1 RotatingCannonsRoutine, 2 HammerCannons, 3 HammerEffect, -1 none
    };
    const Case cases[] = {
        {"RotatingCannons", false, 0},
        {"RotatingCannons", true, -1},
        {"CustomizedRotatingCannons", true, 1},
        {"CustomizedRotatingCannons", false, -1},
        {"180RC", false, 2},
        {"HammerCannons", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.cannonMotion ? " with cannonMotion" : ""));
        Engine::reset();
        Hurdle h = makeHurdle(c.tag);
        h.trigger->cannonMotion = c.cannonMotion;
        Component* parts[] = {h.cube->addComponent<RotatingCannons>(), h.cube->addComponent<RotatingCannonsRoutine>(),
                              h.cube->addComponent<HammerCannons>(), h.cube->addComponent<HammerEffect>()};
        for (Component* p : parts) p->setEnabled(false);
        settle();
        enter(h.top, &h.trigger->gameObject());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(parts[i]->enabled(), i == c.enabled) << "component " << i;
    }
}

TEST(MoveCubeTrigger, CannonVolumeWithoutTheComponentDoesNothing) {
    Hurdle h = makeHurdle("RotatingCannons");
    settle();
    enter(h.top, &h.trigger->gameObject());
    runSeconds(0.5f);
    EXPECT_EQ(h.cube->transform().position(), Vec3(3, 20, 40));
    EXPECT_EQ(h.cube->transform().rotation(), math::identity());
}

TEST(MoveCubeTrigger, OneShotSlidesReachXRangeAtTheEndOfCylinderEndTime) {
    for (const char* tag : {"MovingCylinders", "RollingGuage"}) {
        SCOPED_TRACE(tag);
        Engine::reset();
        Hurdle h = makeHurdle(tag, {-6, 2, 30});
        h.trigger->xRange = 6;
        settle();
        enter(h.top, &h.trigger->gameObject());
        const float x1 = h.cube->transform().position().x;
        EXPECT_GT(x1, -6); // under way
        EXPECT_LT(x1, 6);
        runSeconds(0.55f);
        EXPECT_EQ(h.cube->transform().position(), Vec3(6, 2, 30));
    }
}

TEST(MoveCubeTrigger, TwoEntriesRunTwoEndlessSlidesOnOneObject) {
    Hurdle h = makeHurdle("MovingCylinders", {0, 2, 30});
    h.trigger->cylinderMotion = true;
    settle();
    const std::size_t before = RoutineScheduler::activeCount();
    enter(h.top, &h.trigger->gameObject());
    EXPECT_EQ(RoutineScheduler::activeCount(), before + 1);
    // The first leg ends with a jump to the left end, after half a second.
    const float entered = Time::time;
    while (h.cube->transform().position().x < 7.5f && Time::time < entered + 2) Engine::runFrames(1, frame);
    EXPECT_NEAR(Time::time - entered, 0.5f, 4 * frame);
    leave(h.top);
    enter(h.top, &h.trigger->gameObject());
    EXPECT_EQ(RoutineScheduler::activeCount(), before + 2);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 300; ++i) {
        Engine::runFrames(1, frame);
        lo = std::min(lo, h.cube->transform().position().x);
        hi = std::max(hi, h.cube->transform().position().x);
    }
    EXPECT_EQ(RoutineScheduler::activeCount(), before + 2); // both still running
    EXPECT_GE(lo, -8.5f);
    EXPECT_LE(hi, 8.5f);
    EXPECT_GT(hi - lo, 10);
}

TEST(SideRolling, BodyOutsideItsRangeComesBackIntoIt) {
    GameObject* left = GameObject::create("Left");
    left->transform().setPosition({-8, 1, 0});
    left->addComponent<SideRolling>();
    GameObject* right = GameObject::create("Right");
    right->transform().setPosition({8, 1, 0});
    right->addComponent<SideRolling>();
    Engine::runFrames(1, frame);
    // Left of the range: its first rightward travel carries it in.
    EXPECT_NEAR(left->transform().position().x, -8 + 8 * frame, 1e-4);
    // Right of the range: one frame further right, then back.
    EXPECT_NEAR(right->transform().position().x, 8 + 8 * frame, 1e-4);
    Engine::runFrames(1, frame);
    EXPECT_NEAR(right->transform().position().x, 8, 1e-4);
    Engine::runGameSeconds(1.0f, frame);
    EXPECT_GT(left->transform().position().x, -0.5f);
    EXPECT_LT(right->transform().position().x, 0.5f);
    // Over a long run both stay between the ends (plus one frame's travel).
    for (int i = 0; i < 600; ++i) {
        Engine::runFrames(1, frame);
        EXPECT_LE(std::fabs(left->transform().position().x), 5 + 8 * frame + 1e-3);
    }
    // It turns about its local z at 135 degrees a second whichever way it goes.
    EXPECT_NEAR(math::angle(left->transform().rotation(), math::identity()),
                std::fabs(math::wrap180(135.0f * Time::time)), 3.0f);
}

TEST(RotatingRollingGuage, TurnsAt180DegreesASecondAndBothSensesCancel) {
    GameObject* one = GameObject::create("One");
    one->addComponent<RotatingRollingGuage>()->rotateLeft = true;
    GameObject* both = GameObject::create("Both");
    auto* g = both->addComponent<RotatingRollingGuage>();
    g->rotateLeft = g->rotateRight = true;
    Engine::runFrames(1, frame);
    Engine::runGameSeconds(0.25f, frame);
    EXPECT_EQ(g->rotateAngleLeft, 90);
    EXPECT_EQ(g->rotateAngleRight, -90);
    EXPECT_NEAR(math::angle(one->transform().rotation(), math::identity()), 180.0f * Time::time, 3.0f);
    EXPECT_NEAR(math::angle(both->transform().rotation(), math::identity()), 0, 0.01f);
}
