// The four hammers: the sideways and forward swings of HammerEffect, its
// developer-only Space swing, the modes of NewHammerEffect, and the two
// endless handles.
#include <gtest/gtest.h>

#include <SDL.h>

#include "TrackFixture.h"
#include "platform/core/Routine.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "track/HammerCannons.h"
#include "track/HammerEffect.h"
#include "track/NewHammerEffect.h"
#include "track/RotatingHammer.h"

using namespace spin;
using namespace spin::tracktest;

namespace {
// The turning object and the component that turns it are separate, so the tests read angles from
// the pivot while switching the effect on and off through its own pointer.
struct Hammer {
    GameObject* pivot;
    HammerEffect* effect;
};

// A hammer placed disabled, as scenes place it, then enabled (as its volume would).
Hammer makeHammer(bool left, bool right, bool forward) {
    Hammer h;
    h.pivot = GameObject::create("Pivot");
    GameObject* holder = GameObject::create("Hammer");
    h.effect = holder->addComponent<HammerEffect>();
    // Switched off before any frame runs, so the two frames below pass without a swing and the
    // handle and flags are in place before the effect first runs enabled.
    h.effect->setEnabled(false);
    h.effect->handle = &h.pivot->transform();
    h.effect->rotateLeft = left;
    h.effect->rotateRight = right;
    h.effect->rotateForward = forward;
    Engine::runFrames(2, frame);
    // No frame runs after this, so the first swing belongs to the caller's next frame. That is why
    // the tests run one frame before they take t0 or count routines.
    h.effect->setEnabled(true);
    return h;
}

// Runs until `t` seconds of game time after `start`.
void runTo(float start, float t) {
    // Turns a moment measured from `start` into the time still to run, so overshoot from earlier
    // calls does not add up. With start 1.0, t 1.05 and the clock at 1.5 it runs 0.55 s. The
    // moment must still lie ahead, so calls go in rising order of t.
    Engine::runGameSeconds(start + t - Time::time, frame);
}
} // namespace

TEST(HammerEffect, WaitsDisabledAndSwingsLeftForEverWithAPeriodOf3Point2Seconds) {
    Hammer h = makeHammer(true, false, false);
    // makeHammer enabled the effect but ran no frame since, so turning it off here still counts as
    // never having swung and the pivot must stay at identity for the whole second.
    h.effect->setEnabled(false);
    Engine::runGameSeconds(1.0f, frame);
    EXPECT_EQ(h.pivot->transform().rotation(), math::identity());
    h.effect->setEnabled(true);
    Engine::runFrames(1, frame);
    const float t0 = Time::time;
    EXPECT_EQ(h.effect->rotateAngleLeft, 88);
    runTo(t0, 0.5f);
    // Halfway through the one second swing the handle has covered half of 88 degrees; the 3 degree
    // margin allows for frame steps.
    EXPECT_NEAR(angleZ(h.pivot->transform()), 44, 3);
    // The samples sit just inside both ends of the hold, and the tight 0.01 limit demands the
    // exact end pose, not a blend close to it.
    for (float t : {1.05f, 2.15f}) {
        runTo(t0, t);
        EXPECT_LT(offBy(h.pivot->transform(), {0, 0, 88}), 0.01f) << "at " << t;
    }
    for (float t : {2.75f, 3.15f}) {
        runTo(t0, t);
        EXPECT_LT(offBy(h.pivot->transform(), {0, 0, 0}), 0.01f) << "at " << t;
    }
    // One period after the first sample, at 4.25 s, the handle must be fully down again, which
    // fixes the period at 3.2 s and shows that the cycle repeats.
    runTo(t0, 3.2f + 1.05f);
    EXPECT_LT(offBy(h.pivot->transform(), {0, 0, 88}), 0.01f);
}

TEST(HammerEffect, ForwardSwingComesToRestAfter2Point7SecondsAndNeverSwingsAgain) {
    Hammer h = makeHammer(false, false, true);
    Engine::runFrames(1, frame);
    const float t0 = Time::time;
    runTo(t0, 1.05f);
    EXPECT_LT(offBy(h.pivot->transform(), {-82, 0, 0}), 0.01f);
    runTo(t0, 2.15f);
    EXPECT_LT(offBy(h.pivot->transform(), {-82, 0, 0}), 0.01f);
    runTo(t0, 2.75f);
    EXPECT_LT(offBy(h.pivot->transform(), {0, 0, 0}), 0.01f);
    // At 60 frames a second this watches eight more seconds, over twice the period of the sideways
    // swing. ASSERT stops at the first frame that moves, so a failure prints one time, not
    // hundreds.
    for (int i = 0; i < 480; ++i) {
        Engine::runFrames(1, frame);
        ASSERT_LT(offBy(h.pivot->transform(), {0, 0, 0}), 0.01f) << "moved at " << Time::time - t0;
    }
}

TEST(HammerEffect, LeftAndRightTogetherRunTwoCyclesOnOneHandle) {
    makeHammer(true, true, false);
    // Taken before the enabled effect has had a frame, so the difference afterwards is exactly the
    // routines it starts, one for each flag.
    const std::size_t before = RoutineScheduler::activeCount();
    Engine::runFrames(1, frame);
    EXPECT_EQ(RoutineScheduler::activeCount(), before + 2);
    // Ten seconds cover about three 3.2 s periods, so a cycle that ended, or one that started a
    // further routine on each pass, would change the count.
    Engine::runGameSeconds(10, frame);
    EXPECT_EQ(RoutineScheduler::activeCount(), before + 2);
}

TEST(HammerEffect, SpaceSwingsOnlyWhenTheDeveloperSettingIsOn) {
    makeHammer(true, false, false);
    Engine::runFrames(1, frame);
    // The left cycle is already running and is part of this baseline; only a swing started by the
    // key can raise it.
    const std::size_t running = RoutineScheduler::activeCount();
    Input::injectKeyDown(SDL_SCANCODE_SPACE);
    Engine::runFrames(1, frame);
    Input::injectKeyUp(SDL_SCANCODE_SPACE);
    Engine::runFrames(1, frame);
    EXPECT_EQ(RoutineScheduler::activeCount(), running);

    ASSERT_TRUE(Settings::current().set("hammerSwingOnSpace", "true"));
    Input::injectKeyDown(SDL_SCANCODE_SPACE);
    Engine::runFrames(1, frame);
    Input::injectKeyUp(SDL_SCANCODE_SPACE);
    Engine::runFrames(1, frame);
    // The same press now adds one routine beside the endless left cycle, which keeps running.
    EXPECT_EQ(RoutineScheduler::activeCount(), running + 1);
}

TEST(NewHammerEffect, FlagsChooseTheStartAndTheCycle) {
    struct Case {
        bool left, right, ping;
        Vec3 atStart; // world rotation before any swing
        Vec3 at0_55;  // after the first down swing (0.5 s, or 0.35 s for the right)
        Vec3 at1_5;   // held (left, right) or swung on to -125 (ping-pong)
        int routines;
    };
    const Case cases[] = {
        {true, false, false, {0, 0, -40}, {0, 0, 40}, {0, 0, 40}, 1},
        {false, true, false, {0, 180, -40}, {0, 180, 40}, {0, 180, 40}, 1},
        {false, false, true, {0, 0, -40}, {0, 0, 40}, {0, 0, -125}, 1},
        {true, false, true, {0, 0, -40}, {0, 0, 40}, {0, 0, 40}, 1},  // plain left, not ping-pong
        {false, false, false, {0, 30, 0}, {0, 30, 0}, {0, 30, 0}, 0}, // stays at its scene rotation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "left " << c.left << " right " << c.right << " ping " << c.ping);
        Engine::reset();
        GameObject* g = GameObject::create("Hammer");
        // A heading of 30 degrees that no swing uses shows whether the start pose was written: the
        // swinging cases must replace it, and the case with no flags must keep it.
        g->transform().setEulerAngles({0, 30, 0});
        auto* h = g->addComponent<NewHammerEffect>();
        h->rotateLeft = c.left;
        h->rotateRight = c.right;
        h->pingPong = c.ping;
        const std::size_t before = RoutineScheduler::activeCount();
        Engine::runFrames(1, frame);
        const float t0 = Time::time;
        EXPECT_EQ(RoutineScheduler::activeCount(), before + static_cast<std::size_t>(c.routines));
        // The left swing covers 80 degrees in 0.5 s, on average about 2.7 a frame, so a 1 degree
        // limit means the start pose is still standing after the first frame.
        EXPECT_LT(offBy(g->transform(), c.atStart), 1.0f);
        runTo(t0, 0.55f);
        EXPECT_LT(offBy(g->transform(), c.at0_55), 0.01f);
        runTo(t0, 1.5f);
        EXPECT_LT(offBy(g->transform(), c.at1_5), 0.01f);
    }
}

TEST(NewHammerEffect, LeftCycleLastsThreeSeconds) {
    GameObject* g = GameObject::create("Hammer");
    g->addComponent<NewHammerEffect>()->rotateLeft = true;
    Engine::runFrames(1, frame);
    const float t0 = Time::time;
    runTo(t0, 2.72f); // 0.5 down, 1.2 held, 1.0 back
    EXPECT_LT(offBy(g->transform(), {0, 0, -40}), 0.01f);
    runTo(t0, 2.98f); // 0.3 at rest
    EXPECT_LT(offBy(g->transform(), {0, 0, -40}), 0.01f);
    // The same check as 0.55 s into the first cycle, moved on by 3.0 s; a cycle of another length
    // would miss the exact 40 degree pose.
    runTo(t0, 3.0f + 0.55f);
    EXPECT_LT(offBy(g->transform(), {0, 0, 40}), 0.01f);
}

TEST(HammerHandles, TurnAt180DegreesASecondAboutTheirOwnAxes) {
    GameObject* a = GameObject::create("RotatingHammerHandle");
    auto* rh = GameObject::create("RotatingHammer")->addComponent<RotatingHammer>();
    rh->cannonHandle = &a->transform();
    rh->rotateRight = true;
    GameObject* b = GameObject::create("CannonHandle");
    auto* hc = GameObject::create("HammerCannons")->addComponent<HammerCannons>();
    hc->cannonHandle = &b->transform();
    hc->rotateLeft = true;
    Engine::runGameSeconds(0.25f, frame);
    // Uses the clock and not 0.25, since whole frames may run slightly past the time asked for;
    // the nominal turn is 45 degrees.
    const float turned = 180.0f * Time::time;
    EXPECT_NEAR(angleX(a->transform()), -turned, 3);
    EXPECT_NEAR(angleZ(b->transform()), turned, 3);
    EXPECT_NEAR(angleY(a->transform()), 0, 0.01f);
}
