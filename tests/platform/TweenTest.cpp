/*
 * Drives tweens through whole engine frames and checks what they leave in transforms, captured
 * variables and completion counters. A typical test builds objects with make, starts tweens by
 * chained calls, steps time with frames and compares the result with values worked out by hand.
 * Because the default step is an exact binary fraction, frame counts stand for exact times and
 * many checks can demand equality. Destroys and scene loads take effect at the end of a frame, so
 * tests that use them sample their reference values after that frame. Where tweens are stopped or
 * orphaned, Tween::count shows whether any stayed behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPath.h"

using namespace spin;

namespace {
// 1/64 s is exact in binary, so 64 frames are exactly one second of tween time.
constexpr float dt = 1.0f / 64.0f;
// Durations below are written as frame counts: 16 is a quarter of a second, 32 a half, 64 a whole
// one.
void frames(int n) {
    Engine::runFrames(n, dt);
}

// The position is local, so under a parent it is relative to that parent, and the default puts a
// child on the parent's origin.
GameObject* make(const char* name, Vec3 position = Vec3(0), Transform* parent = nullptr) {
    GameObject* g = GameObject::create(name, parent);
    g->transform().setLocalPosition(position);
    return g;
}

float x(GameObject* g) {
    return g->transform().position().x;
}
// Angle between two rotations, precise near zero (acos of a dot product is not).
float degreesBetween(const Quat& a, const Quat& b) {
    // conjugate(a) * b is the turn that leads from a to b. Its vector part has the length of the
    // sine of half the angle, and w is the cosine of that half.
    Quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    double s = glm::length(Vec3(d.x, d.y, d.z));
    // atan2 yields the half angle, hence the factor 2. q and -q are the same rotation, so the sign
    // of w is dropped, which keeps the result within 0 to 180.
    return static_cast<float>(2.0 * std::atan2(s, std::abs(static_cast<double>(d.w))) * 180.0 / 3.14159265358979);
}

void expectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace

TEST(Tween, DefaultsAreOneSecondOutExpoAndTheCallbackRunsOnce) {
    GameObject* o = make("o");
    int calls = 0;
    Tween::moveTo(o, {10, 0, 0}).onComplete([&] { ++calls; });
    frames(32);
    EXPECT_NEAR(x(o), 10 * applyEase(Ease::OutExpo, 0.5f), 1e-4f);
    EXPECT_EQ(calls, 0);
    // 32 + 31 = 63 frames, one short of the default second, so the callback must still be waiting.
    frames(31);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(o->transform().position(), Vec3(10, 0, 0)); // exactly on target
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tween::count(), 0);
    frames(64);
    EXPECT_EQ(calls, 1);
}

TEST(Tween, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    GameObject* o = make("o");
    int calls = 0;
    Tween::moveTo(o, {10, 0, 0}, 1).ease(Ease::Linear).delay(0.5f).onComplete([&] { ++calls; });
    frames(16);
    EXPECT_EQ(x(o), 0);
    o->transform().setPosition({4, 0, 0}); // moved while the tween waits
    // The delay ends exactly on frame 32 with no time left over, so x still shows the start value,
    // 4.
    frames(16);
    EXPECT_EQ(x(o), 4);
    frames(32);
    EXPECT_FLOAT_EQ(x(o), 7); // half way from 4, not from 0
    frames(31);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(x(o), 10);

    // A delay that ends mid-frame hands the rest of that frame to the tween.
    Engine::reset();
    GameObject* odd = make("odd");
    Tween::moveTo(odd, {10, 0, 0}, 1).ease(Ease::Linear).delay(0.3f);
    frames(52);
    // 52 frames are 0.8125 s, which leaves 0.5125 s of movement and x = 5.125. Rounding the delay
    // of 19.2 frames up to 20 would give 5.0 and fail.
    EXPECT_NEAR(x(odd), 10 * (52 * dt - 0.3f), 1e-4f);
}

TEST(Tween, LoopsRestartOrPingPongAndCompleteAfterTheLastPlay) {
    struct Case {
        Loop type;
        std::vector<float> everyHalfSecond; // x after each 0.5 s
    } cases[] = {
        {Loop::PingPong, {5, 10, 5, 0, 5, 10, 5, 0}},
        {Loop::Restart, {5, 0, 5, 0, 5, 0, 5, 10}}, // each play jumps back to the start
    };
    for (const Case& c : cases) {
        Engine::reset();
        GameObject* o = make("o");
        int calls = 0;
        Tween::moveTo(o, {10, 0, 0}, 1).ease(Ease::Linear).loops(4, c.type).onComplete([&] { ++calls; });
        for (std::size_t i = 0; i < c.everyHalfSecond.size(); ++i) {
            frames(32);
            EXPECT_FLOAT_EQ(x(o), c.everyHalfSecond[i]) << static_cast<int>(c.type) << " sample " << i;
            // Eight samples of half a second cover the four plays, so the callback is due at the
            // last sample and not before.
            EXPECT_EQ(calls, i + 1 == c.everyHalfSecond.size() ? 1 : 0);
        }
        frames(64);
        EXPECT_EQ(calls, 1);
    }
}

TEST(Tween, EndlessLoopsNeverComplete) {
    for (Loop type : {Loop::PingPong, Loop::Restart}) {
        Engine::reset();
        GameObject* o = make("o");
        int calls = 0;
        // 0.3 s is 19.2 frames, so plays turn round in the middle of a frame. The leftover time
        // must be folded into the next play without pushing z outside 0 to 10.
        Tween t = Tween::moveTo(o, {0, 0, 10}, 0.3f).ease(Ease::InOutSine).loops(-1, type).onComplete([&] { ++calls; });
        float lo = 100, hi = -100;
        for (int i = 0; i < 64 * 100; ++i) {
            frames(1);
            lo = std::min(lo, o->transform().position().z);
            hi = std::max(hi, o->transform().position().z);
        }
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(t.running());
        EXPECT_GE(lo, 0.0f);
        EXPECT_LE(hi, 10.0f);
        EXPECT_GT(hi - lo, 9.0f); // still sweeping the whole way after 100 s
    }
}

TEST(Tween, WorldMovesReachTheWorldPointAndLocalMovesRideTheParent) {
    GameObject* parent = make("parent", {10, 0, 0});
    parent->transform().setRotation(math::euler(0, 90, 0)); // local +z points along world +x
    GameObject* inWorld = make("world", Vec3(0), &parent->transform());
    GameObject* inLocal = make("local", Vec3(0), &parent->transform());
    Tween::moveTo(inWorld, {10, 0, 5}, 1).ease(Ease::Linear);
    Tween::moveTo(inLocal, {0, 0, 5}, 1).ease(Ease::Linear).local();
    frames(32);
    expectVec(inWorld->transform().position(), {10, 0, 2.5f});
    // Half way is local (0, 0, 2.5), which the turned parent maps to world x = 10 + 2.5.
    expectVec(inLocal->transform().position(), {12.5f, 0, 0});
    parent->transform().setPosition({20, 0, 0}); // the parent moves under both
    frames(32);
    // The parent's jump of 10 does not show here. A world target converted to local space once at
    // the start would have been carried along to x = 20.
    expectVec(inWorld->transform().position(), {10, 0, 5});
    expectVec(inLocal->transform().localPosition(), {0, 0, 5});
    expectVec(inLocal->transform().position(), {25, 0, 0});
}

TEST(Tween, WorldAndLocalRotationsUnderARotatedParent) {
    GameObject* parent = make("parent");
    parent->transform().setRotation(math::euler(0, 90, 0));
    GameObject* inWorld = make("world", Vec3(0), &parent->transform());
    GameObject* inLocal = make("local", Vec3(0), &parent->transform());
    // The child starts with the parent's 90 degrees, so it is already on this world target and its
    // local rotation has to stay at identity.
    Tween::rotateTo(inWorld, Vec3(0, 90, 0), 0.5f);
    // In local space the same 90 degrees add to the parent's, giving 180 in the world.
    Tween::rotateTo(inLocal, Vec3(0, 90, 0), 0.5f).local();
    frames(32);
    EXPECT_LT(degreesBetween(inWorld->transform().rotation(), math::euler(0, 90, 0)), 0.01f);
    EXPECT_LT(degreesBetween(inWorld->transform().localRotation(), math::identity()), 0.01f);
    EXPECT_LT(degreesBetween(inLocal->transform().rotation(), math::euler(0, 180, 0)), 0.01f);
}

TEST(Tween, RealTimeTweensRunWhileGameTimeIsStoppedOrSlowed) {
    GameObject* game = make("game");
    GameObject* real = make("real");
    GameObject* realDelayed = make("realDelayed");
    Tween::moveTo(game, {10, 0, 0}, 1).ease(Ease::Linear);
    Tween::moveTo(real, {10, 0, 0}, 1).ease(Ease::Linear).realTime();
    // The delay has to follow real time as well: after one real second at time scale 0, half is
    // spent waiting and half moving, so x is 5.
    Tween::moveTo(realDelayed, {10, 0, 0}, 1).ease(Ease::Linear).realTime().delay(0.5f);
    Time::timeScale = 0;
    frames(64);
    EXPECT_EQ(x(game), 0);
    EXPECT_EQ(x(real), 10);
    EXPECT_FLOAT_EQ(x(realDelayed), 5);
    Time::timeScale = 0.5f;
    // 64 frames at scale 0.5 give the game tween 0.5 s, while the delayed real-time tween gets a
    // full second and finishes.
    frames(64);
    EXPECT_FLOAT_EQ(x(game), 5); // half a second of game time
    EXPECT_EQ(x(realDelayed), 10);
}

TEST(Tween, StopEndsEveryTweenOfAnObjectWhereItIsWithoutCallbacks) {
    GameObject* o = make("o");
    GameObject* other = make("other");
    GameObject* timer = make("timer");
    int calls = 0, otherCalls = 0;
    float lastValue = -1;
    Tween::moveTo(o, {10, 0, 0}, 1).ease(Ease::Linear).onComplete([&] { ++calls; });
    Tween::scaleTo(o, {2, 2, 2}, 1).ease(Ease::Linear).onComplete([&] { ++calls; });
    // The value tween drives a plain variable; o is only its owner, and that is what lets
    // Tween::stop(o) find it.
    Tween::value<float>(o, 0.0f, 1.0f, 1.0f, [&](float v) { lastValue = v; }).onComplete([&] { ++calls; });
    Tween::moveTo(other, {10, 0, 0}, 1).ease(Ease::Linear).onComplete([&] { ++otherCalls; });
    // Stopped from inside the tween stage, by another tween's completion.
    Tween::moveTo(timer, {1, 0, 0}, 0.5f).onComplete([&] { Tween::stop(o); });
    EXPECT_TRUE(Tween::isTweening(o));
    frames(32);
    EXPECT_FALSE(Tween::isTweening(o));
    Vec3 heldPosition = o->transform().position();
    Vec3 heldScale = o->transform().localScale();
    float heldValue = lastValue;
    // Another second is enough for a tween that survived the stop to finish and raise calls.
    frames(64);
    EXPECT_EQ(o->transform().position(), heldPosition);
    EXPECT_EQ(o->transform().localScale(), heldScale);
    EXPECT_EQ(lastValue, heldValue);
    // The stop falls in frame 32. Depending on whether o's move was stepped before the timer's, x
    // is 5 or still 10 * 31/64 = 4.84, and the bound accepts both.
    EXPECT_GT(heldPosition.x, 4.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(otherCalls, 1);
    EXPECT_EQ(x(other), 10);
    EXPECT_EQ(Tween::count(), 0);
}

TEST(Tween, SettersAndCallbacksMayStopAndStartTweensOfTheirOwnObject) {
    // The press-effect pattern: stop the object's tweens and start a new one, from inside the tween stage.
    GameObject* button = make("button");
    int restarts = 0;
    float last = 0;
    // A std::function lets the lambda name itself: it captures set by reference and hands it to
    // the next tween, so set must outlive them all.
    std::function<void(float)> set = [&](float v) {
        last = v;
        if (restarts < 3) {
            ++restarts;
            // The callable is still executing when its tween ends here and goes on to read its
            // captures, so stop must not destroy it before it returns.
            Tween::stop(button); // ends the tween whose setter is running
            Tween::value<float>(button, 0.0f, 1.0f, 0.25f, set).ease(Ease::Linear);
        }
    };
    Tween::value<float>(button, 0.0f, 1.0f, 0.25f, set).ease(Ease::Linear);
    // The first three setter calls each replace their tween; the fourth tween is left alone and
    // needs 16 frames, well inside these 64.
    frames(64);
    EXPECT_EQ(restarts, 3);
    EXPECT_EQ(last, 1.0f); // the last one ran to its end
    EXPECT_EQ(Tween::count(), 0);
}

TEST(Tween, DestroyedTargetsOwnersAndLinkedComponentsEndTheirTweens) {
    class Holder : public Component {};
    GameObject* moved = make("moved");
    GameObject* owner = make("owner");
    GameObject* linkedObj = make("linked");
    Holder* holder = linkedObj->addComponent<Holder>();
    int calls = 0, sets = 0;
    Tween::moveTo(moved, {10, 0, 0}).onComplete([&] { ++calls; });
    Tween::value<float>(owner, 0.0f, 1.0f, 1.0f, [&](float) { ++sets; }).onComplete([&] { ++calls; });
    // The moved object is linkedObj, but link ties the tween to the component too, so losing
    // holder alone has to end it.
    Tween::moveTo(linkedObj, {10, 0, 0}).link(holder).onComplete([&] { ++calls; });
    frames(10);
    destroy(moved);
    destroy(owner);
    destroy(holder); // the component only: its object stays
    frames(1);       // destroys happen at the end of this frame
    // Taken after the destroying frame, since a tween may still step during it.
    int setsAtDestroy = sets;
    float linkedX = x(linkedObj);
    // Together with the frames above this is well past the one-second default, so a surviving
    // tween would have completed and raised calls.
    frames(100);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sets, setsAtDestroy);
    EXPECT_EQ(x(linkedObj), linkedX);
    EXPECT_EQ(Tween::count(), 0);
}

TEST(Tween, ChainsFromCompletionKeepAnExactPeriodOnOnePooledRecord) {
    // The pulse pattern: each half starts the other from its completion.
    class Pulse : public Component {
    public:
        int halves = 0;
        void start() override { grow(); }
        void grow() {
            // link(this) protects the callback: it captures this, and the object can outlive the
            // component.
            Tween::scaleTo(gameObject(), Vec3(1.5f), 0.5f).ease(Ease::InOutSine).link(this).onComplete([this] {
                ++halves;
                shrink();
            });
        }
        void shrink() {
            Tween::scaleTo(gameObject(), Vec3(1), 0.5f).ease(Ease::InOutSine).link(this).onComplete([this] {
                ++halves;
                // The next half starts inside the completion of the previous one. A frame lost at
                // each handover would make a half 33 frames long, and only seven would fit into
                // 256.
                grow();
            });
        }
    };
    GameObject* o = make("o");
    Pulse* p = o->addComponent<Pulse>();
    frames(1); // start() runs and makes the first half; it advances from the next frame
    int most = 0;
    for (int i = 0; i < 256; ++i) {
        frames(1);
        most = std::max(most, Tween::count());
    }
    EXPECT_EQ(p->halves, 8); // 4 s of 0.5 s halves
    // Even halves shrink, so after the eighth the scale is back at exactly 1.
    EXPECT_EQ(o->transform().localScale(), Vec3(1));
    // Counted after each frame: a finished half that lingered beside its successor would make this
    // 2.
    EXPECT_EQ(most, 1);
    // The ninth half has just been started, so there is a live tween for the destroy to end.
    destroy(p);
    frames(1);
    EXPECT_EQ(Tween::count(), 0);
}

TEST(Tween, ZeroDurationCompletesOnItsFirstFrame) {
    GameObject* badge = make("badge");
    badge->transform().setEulerAngles({0, 0, 30});
    int calls = 0;
    // There is no span to divide elapsed time by, so the first frame has to land on the target
    // directly, even with an elastic ease.
    Tween::rotateTo(badge, Vec3(0), 0).ease(Ease::OutElastic).onComplete([&] { ++calls; });
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_LT(degreesBetween(badge->transform().rotation(), math::identity()), 1e-3f);
}

TEST(Tween, RotateByTurnsTheWholeWayInFractionsOfATurn) {
    GameObject* flip = make("flip");
    // A full turn ends in the orientation it began with. Blending between start and end rotations
    // would not move at all, so the angle itself has to be advanced: 0.5 turn is 180 degrees at
    // frame 32.
    Tween::rotateBy(flip, {1, 0, 0}, 1).ease(Ease::Linear);
    frames(32);
    EXPECT_LT(degreesBetween(flip->transform().rotation(), math::euler(180, 0, 0)), 0.01f);
    frames(32);
    EXPECT_LT(degreesBetween(flip->transform().rotation(), math::identity()), 0.01f);

    GameObject* boss = make("boss");
    // -0.15 turn * 360 = -54 degrees. No duration is passed, so the default second applies.
    Tween::rotateBy(boss, {0, 0, -0.15f}).ease(Ease::InCirc);
    frames(64);
    EXPECT_LT(degreesBetween(boss->transform().rotation(), math::euler(0, 0, -54)), 0.01f);

    // Own axes by default; world axes on request.
    GameObject* own = make("own");
    GameObject* global = make("global");
    own->transform().setRotation(math::euler(0, 90, 0));
    global->transform().setRotation(math::euler(0, 90, 0));
    Tween::rotateBy(own, {0.25f, 0, 0}, 0.5f);
    Tween::rotateBy(global, {0.25f, 0, 0}, 0.5f).world();
    frames(32);
    // A turn multiplied on the right acts about the object's own axes, one on the left about the
    // world's. With a start yaw of 90 the two orders give different results, so a mix-up fails.
    EXPECT_LT(degreesBetween(own->transform().rotation(), math::euler(0, 90, 0) * math::euler(90, 0, 0)), 0.01f);
    EXPECT_LT(degreesBetween(global->transform().rotation(), math::euler(90, 0, 0) * math::euler(0, 90, 0)), 0.01f);
}

TEST(Tween, OvershootingEasesCarryRotationsAndScalesPastTheTarget) {
    GameObject* badge = make("badge");
    badge->transform().setEulerAngles({0, 0, 30});
    // From 30 down to 0, an overshoot means negative roll. Holding the eased fraction at 1 would
    // stop the rotation at 0 and fail the check on lowestRoll.
    Tween::rotateTo(badge, Vec3(0), 1).ease(Ease::OutElastic);
    GameObject* panel = make("panel");
    panel->transform().setLocalScale({0, 1, 1});
    Tween::scaleTo(panel, Vec3(1), 0.25f).ease(Ease::OutBack);
    float lowestRoll = 90, widest = 0;
    for (int i = 0; i < 64; ++i) {
        frames(1);
        // wrap180 turns an angle such as 355 into -5, so a swing past zero counts as lower instead
        // of as a large positive value.
        lowestRoll = std::min(lowestRoll, math::wrap180(badge->transform().eulerAngles().z));
        widest = std::max(widest, panel->transform().localScale().x);
    }
    EXPECT_LT(lowestRoll, -3.0f); // swung past 0 the other way
    EXPECT_GT(widest, 1.05f);
    EXPECT_NEAR(math::wrap180(badge->transform().eulerAngles().z), 0, 1e-3f);
    EXPECT_EQ(panel->transform().localScale(), Vec3(1));
}

TEST(Tween, PathPassesThroughItsPointsAtAnEvenSpeed) {
    TweenPath path;
    // The legs are 10, 10 and 30 long. Giving each leg an equal share of time would make the last
    // one three times as fast, which the ratio check would catch.
    std::vector<Vec3> points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 40}};
    path.build(points);
    for (Vec3 p : points) {
        float nearest = 1e9f;
        // The path is at least 50 units long, so neighbouring samples lie about 0.025 apart or
        // slightly more. The 0.05 tolerance leaves room for a point that falls between two of
        // them.
        for (int k = 0; k <= 2000; ++k) nearest = std::min(nearest, math::distance(path.position(k / 2000.0f), p));
        EXPECT_LT(nearest, 0.05f) << p.x << "," << p.z;
    }
    float shortest = 1e9f, longest = 0;
    for (int k = 0; k < 100; ++k) {
        float step = math::distance(path.position(k / 100.0f), path.position((k + 1) / 100.0f));
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
    }
    // Steps are straight-line distances, which come out shorter across a bend than along it, so
    // the ratio cannot be held to exactly 1.
    EXPECT_LT(longest / shortest, 1.1f);
    expectVec(path.direction(0), {0, 0, 1});
    expectVec(path.direction(1), {0, 0, 1}, 1e-3f);
}

TEST(Tween, PathTweenStartsFromTheObjectAndTurnsAlongTheWay) {
    GameObject* instant = make("instant", {-5, 0, 0});
    GameObject* lagging = make("lagging", {-5, 0, 0});
    std::vector<Vec3> points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    int calls = 0;
    Tween::moveAlong(instant, points, 2).ease(Ease::Linear).orientToPath().onComplete([&] { ++calls; });
    Tween::moveAlong(lagging, points, 2).ease(Ease::Linear).orientToPath(0.6f);
    frames(1);
    // The way from -5 to 10 is at least 25 units in 128 frames, about 0.2 per frame, so x is near
    // -4.8. A jump to the first point would read 0.
    EXPECT_LT(x(instant), -4.5f); // no jump to the first point
    // 1 + 126 + 1 = 128 frames, the full 2 s, with the callback due on the last.
    frames(126);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    expectVec(instant->transform().position(), {10, 0, 10});
    // The last leg runs along +x, so the object should end up facing that way.
    EXPECT_GT(glm::dot(instant->transform().forward(), Vec3(1, 0, 0)), 0.99f);
    // Round the last corner the lagging one still looks more along +z.
    Engine::reset();
    instant = make("instant");
    lagging = make("lagging");
    std::vector<Vec3> corner = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    Tween::moveAlong(instant, corner, 2).ease(Ease::Linear).orientToPath();
    Tween::moveAlong(lagging, corner, 2).ease(Ease::Linear).orientToPath(0.6f);
    // 80 of 128 frames is 0.625 of the way. The corner lies near the middle, so both objects have
    // just passed it and the difference in turning is at its clearest.
    frames(80);
    float instantTurn = glm::dot(instant->transform().forward(), Vec3(1, 0, 0));
    float laggingTurn = glm::dot(lagging->transform().forward(), Vec3(1, 0, 0));
    EXPECT_GT(instantTurn, laggingTurn + 0.1f);
}

TEST(Tween, ShakesStayWithinTheAmountRideOtherMovesAndSettleBack) {
    // A follow that places the object outright every update, as a camera follow does.
    class Follow : public Component {
    public:
        int n = 0;
        void update() override { transform().setLocalPosition({static_cast<float>(++n), 0, 0}); }
    };
    GameObject* parent = make("parent", {0, 0, 100});
    // The roll mixes world x and y. A shake applied in world axes would leak into the followed
    // object's local x and break the exact comparison with follow->n.
    parent->transform().setRotation(math::euler(0, 0, 45));
    GameObject* still = make("still", {1, 2, 3}, &parent->transform());
    GameObject* followed = make("followed", Vec3(0), &parent->transform());
    Follow* follow = followed->addComponent<Follow>();
    GameObject* rolled = make("rolled");
    rolled->transform().setEulerAngles({0, 30, 0});
    Quat rolledStart = rolled->transform().rotation();
    Tween::shakePosition(still, {2, 1, 0}, 0.6f).local().ease(Ease::Linear);
    Tween::shakePosition(still, {0.5f, 0.5f, 0}, 0.3f).local().ease(Ease::Linear); // overlapping
    Tween::shakePosition(followed, {0, 1, 0}, 0.5f).local().ease(Ease::Linear);
    Tween::shakeRotation(rolled, {0, 0, 2}, 0.5f).local().ease(Ease::Linear);
    float widest = 0, widestTurn = 0;
    for (int i = 0; i < 32; ++i) {
        frames(1);
        Vec3 off = still->transform().localPosition() - Vec3(1, 2, 3);
        // Overlapping shakes add up, so the limit is the sum of both amounts: 2 + 0.5 in x and 1 +
        // 0.5 in y. The extra 1e-5 absorbs rounding.
        EXPECT_LE(std::abs(off.x), 2.5f + 1e-5f);
        EXPECT_LE(std::abs(off.y), 1.5f + 1e-5f);
        EXPECT_EQ(off.z, 0.0f);
        widest = std::max(widest, std::abs(off.x));
        Vec3 f = followed->transform().localPosition();
        EXPECT_EQ(f.x, static_cast<float>(follow->n)); // the follow's placement survives
        // The follow resets y to 0 itself. A shake that still subtracted its previous offset
        // before adding the new one could reach 2 here.
        EXPECT_LE(std::abs(f.y), 1.0f + 1e-5f);
        float turn = degreesBetween(rolled->transform().rotation(), rolledStart);
        EXPECT_LE(turn, 2.0f + 0.01f);
        widestTurn = std::max(widestTurn, turn);
    }
    // The limits above would also hold for a shake that did nothing, so a minimum swing is
    // required too.
    EXPECT_GT(widest, 0.5f);
    EXPECT_GT(widestTurn, 0.3f);
    // 40 frames are 0.625 s, just past the longest shake of 0.6 s.
    frames(8);
    // An exact comparison: offsets from two overlapping shakes must leave no rounding residue in
    // the position.
    EXPECT_EQ(still->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(followed->transform().localPosition(), Vec3(static_cast<float>(follow->n), 0, 0));
    EXPECT_LT(degreesBetween(rolled->transform().rotation(), rolledStart), 1e-3f);
}

TEST(Tween, PunchesKnockOutByTheAmountAndRingBack) {
    GameObject* o = make("o", {0, 1, 0});
    o->transform().setLocalScale(Vec3(2));
    Tween::punchPosition(o, {0, 2, 0}, 1).ease(Ease::Linear);
    Tween::punchScale(o, Vec3(0.5f), 1).ease(Ease::Linear);
    float highest = 0, lowest = 1, biggest = 0;
    for (int i = 0; i < 64; ++i) {
        frames(1);
        highest = std::max(highest, o->transform().position().y);
        lowest = std::min(lowest, o->transform().position().y);
        biggest = std::max(biggest, o->transform().localScale().x);
    }
    EXPECT_GT(highest, 2.7f);
    // The start of 1 plus the punch of 2 puts the peak at 3, with a small margin.
    EXPECT_LE(highest, 3.05f);
    EXPECT_LT(lowest, 0.5f); // rings back past the start
    EXPECT_GT(biggest, 2.4f);
    EXPECT_EQ(o->transform().position(), Vec3(0, 1, 0));
    EXPECT_EQ(o->transform().localScale(), Vec3(2));

    // Rotation punches turn about world axes or the object's own axes, under a turned parent.
    GameObject* parent = make("parent");
    parent->transform().setRotation(math::euler(0, 90, 0));
    GameObject* aboutWorld = make("aboutWorld", Vec3(0), &parent->transform());
    GameObject* aboutOwn = make("aboutOwn", Vec3(0), &parent->transform());
    aboutWorld->transform().setLocalEulerAngles({30, 0, 90});
    aboutOwn->transform().setLocalEulerAngles({30, 0, 90});
    // One start rotation serves both objects, since they share the parent and the same local
    // angles.
    Quat start = aboutWorld->transform().rotation();
    Tween::punchRotation(aboutWorld, {0, 0, 20}, 1).ease(Ease::Linear);
    Tween::punchRotation(aboutOwn, {0, 0, 20}, 1).ease(Ease::Linear).local();
    // Five frames in, the punch is still well out, so the turn is large enough for its axis to be
    // read reliably.
    frames(5);
    // Dividing the start out on the right leaves the turn in world axes; doing it on the left, as
    // for ownTurn, leaves it in the object's own axes.
    Quat worldTurn = aboutWorld->transform().rotation() * glm::inverse(start);
    Quat ownTurn = glm::inverse(start) * aboutOwn->transform().rotation();
    EXPECT_GT(degreesBetween(worldTurn, math::identity()), 10.0f);
    // The vector part of a rotation points along its axis. Its sign depends on the direction of
    // the swing, so only the size of z is compared.
    EXPECT_GT(std::abs(glm::normalize(Vec3(worldTurn.x, worldTurn.y, worldTurn.z)).z), 0.999f);
    EXPECT_GT(std::abs(glm::normalize(Vec3(ownTurn.x, ownTurn.y, ownTurn.z)).z), 0.999f);
}

TEST(Tween, ValueTweensReachValuesThroughSettersAndGetters) {
    GameObject* ui = make("ui");
    float plain = -1;
    Vec2 anchored(0, 50);
    Color tint(0.2f, 0.4f, 0.6f, 1);
    Color glow(0.5f, 0.5f, 0.5f, 0.5f);
    Tween::value<float>(ui, 2.0f, 4.0f, 1.0f, [&](float v) { plain = v; }).ease(Ease::Linear);
    Tween::to<Vec2>(
        ui, [&] { return anchored; }, [&](Vec2 v) { anchored = v; }, Vec2(200, 50), 1)
        .ease(Ease::Linear)
        .delay(0.5f);
    // Only alpha may be driven. Red is changed to 0.9 from outside while this runs, so the setter
    // must get the current colour with a new alpha, not one stored at the start.
    Tween::alphaTo(
        ui, [&] { return tint; }, [&](Color c) { tint = c; }, 0, 1)
        .ease(Ease::Linear);
    Tween::to<Color>(
        ui, [&] { return glow; }, [&](Color c) { glow = c; }, Color::white(), 1)
        .ease(Ease::OutBack);
    frames(16);
    anchored = {100, 50}; // a layout pass moves the element during the delay
    tint.r = 0.9f;        // another effect changes the tint's colour
    frames(16);
    EXPECT_FLOAT_EQ(plain, 3);
    EXPECT_FLOAT_EQ(tint.a, 0.5f);
    EXPECT_FLOAT_EQ(tint.r, 0.9f);
    EXPECT_FLOAT_EQ(tint.b, 0.6f);
    float brightest = 0;
    for (int i = 0; i < 32; ++i) {
        frames(1);
        brightest = std::max(brightest, glow.r);
    }
    // The start is read as 100 when the delay ends, and half of the way to 200 is 150; from the
    // original 0 it would be 100.
    EXPECT_FLOAT_EQ(anchored.x, 150); // half way from where the delay left it
    EXPECT_EQ(plain, 4);
    EXPECT_EQ(tint.a, 0);
    EXPECT_EQ(brightest, 1.0f); // the overshoot is held inside 0..1
    frames(32);
    EXPECT_EQ(anchored, Vec2(200, 50));
}

TEST(Tween, OwnerlessValueTweensEndWithTheScene) {
    SceneManager::setBuildList({{"A", [] {}}, {"B", [] {}}});
    ASSERT_TRUE(SceneManager::loadSceneNow("A"));
    float value = 0;
    GameObject* kept = make("kept");
    keepOnLoad(kept);
    // With no owner to outlive, the tween is tied to the scene it was started in.
    Tween::value<float>(nullptr, 0.0f, 1.0f, 10.0f, [&](float v) { value = v; });
    Tween::moveTo(kept, {1, 0, 0}, 10.0f);
    frames(4);
    EXPECT_GT(value, 0);
    SceneManager::loadScene("B");
    frames(1);
    // Read after the load frame, because the tween may still advance before the load happens at
    // its end.
    float atLoad = value;
    frames(4);
    EXPECT_EQ(value, atLoad);
    EXPECT_EQ(Tween::count(), 1); // the kept object's tween goes on
}

TEST(Tween, InactiveObjectsPauseTheirTweens) {
    GameObject* o = make("o");
    Tween::moveTo(o, {10, 0, 0}, 1).ease(Ease::Linear).delay(0.25f);
    // 16 frames of delay and 16 of movement, so x is held at 2.5 with 48 frames still to go.
    frames(32);
    o->setActive(false);
    float held = x(o);
    frames(64);
    EXPECT_EQ(x(o), held);
    o->setActive(true);
    // 47 + 1 = 48 frames finish the move only if the 64 inactive ones were not counted.
    frames(47);
    EXPECT_TRUE(Tween::isTweening(o));
    frames(1);
    EXPECT_EQ(x(o), 10);
    EXPECT_FALSE(Tween::isTweening(o));
}

TEST(Tween, StaleHandlesAndMissingObjectsDoNothing) {
    GameObject* o = make("o");
    Tween first = Tween::moveTo(o, {1, 0, 0}, 0.25f);
    frames(16);
    EXPECT_FALSE(first.running());
    Tween second = Tween::moveTo(o, {10, 0, 0}, 1).ease(Ease::Linear); // reuses the pooled record
    first.cancel();
    // If this reached the reused record, second would last 100 s and could not be at 10 after 64
    // frames. An old handle must recognise that its tween is gone.
    first.ease(Ease::InBounce).duration(100);
    EXPECT_TRUE(second.running());
    frames(64);
    EXPECT_EQ(x(o), 10);

    Log::setQuiet(true);
    LogCapture log;
    // The chained calls run on a handle without a tween, so they have to tolerate that and leave
    // it not running.
    Tween none = Tween::moveTo(static_cast<GameObject*>(nullptr), {1, 0, 0}).delay(1).ease(Ease::Linear);
    Tween::moveAlong(o, std::vector<Vec3>{}, 1);
    Log::setQuiet(false);
    EXPECT_FALSE(none.running());
    // One error for the null object, one for the empty path.
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_EQ(Tween::count(), 0);
}
