/*
 * Checks rotations, interpolation, random numbers, events and resettable class-level values
 * against results worked out by hand. Angles are in degrees, and rotations are compared through
 * one helper that accepts either sign of a quaternion. The random test relies on seeding the
 * shared generator, and the event tests on subscription handles whose lifetime decides which
 * listeners a raise reaches.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Statics.h"
#include "platform/math/Math.h"

using namespace spin;

namespace {
void expectSameRotation(Quat a, Quat b) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // so 1 means equal. The absolute value is needed because q and -q are the same rotation but
    // give -1.
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5)
        << "a=(" << a.w << "," << a.x << "," << a.y << "," << a.z << ") b=(" << b.w << "," << b.x << "," << b.y << ","
        << b.z << ")";
}
} // namespace

TEST(Euler, MatchesHandComputedQuaternions) {
    // Sine and cosine of 45 degrees, half of the 90 degree turns below. Quat takes w first.
    const float h = std::sqrt(0.5f);
    // Single axes: 90 degrees about x, y, z.
    expectSameRotation(math::euler(90, 0, 0), Quat(h, h, 0, 0));
    expectSameRotation(math::euler(0, 90, 0), Quat(h, 0, h, 0));
    expectSameRotation(math::euler(0, 0, 90), Quat(h, 0, 0, h));
    // Order z, then x, then y: q = qy * qx * qz. For (90, 90, 0): qy*qx = (0.5, 0.5, 0.5, -0.5).
    expectSameRotation(math::euler(90, 90, 0), Quat(0.5f, 0.5f, 0.5f, -0.5f));
    // (0, 90, 90): qy * qz = (0.5, 0.5, 0.5, 0.5).
    expectSameRotation(math::euler(0, 90, 90), Quat(0.5f, 0.5f, 0.5f, 0.5f));
    // (90, 0, 90): qx * qz = (0.5, 0.5, -0.5, 0.5).
    expectSameRotation(math::euler(90, 0, 90), Quat(0.5f, 0.5f, -0.5f, 0.5f));
    // Applied to a vector: z first, then x, then y. (0,0,1) under (90, 90, 0):
    // z does nothing, x turns +z to -y, y leaves -y alone.
    Vec3 v = math::euler(90, 90, 0) * Vec3(0, 0, 1);
    EXPECT_NEAR(v.y, -1, 1e-5);
    // (1,0,0) under (0, 90, 90): z turns +x to +y, y leaves +y.
    Vec3 w = math::euler(0, 90, 90) * Vec3(1, 0, 0);
    EXPECT_NEAR(w.y, 1, 1e-5);
}

TEST(Euler, RoundTripsThroughAngles) {
    const Vec3 cases[] = {{10, 20, 30}, {-30, 45, 170}, {80, -120, 5}, {0, 270, 0}, {359, 1, 181}};
    // Several angle triples describe one rotation, so the rotations are compared and not the
    // numbers. The angles themselves must just not be negative: -30 has to come back in a form
    // such as 330.
    for (Vec3 e : cases) {
        Quat q = math::euler(e);
        Vec3 back = math::eulerAngles(q);
        for (int i = 0; i < 3; ++i) EXPECT_GE(back[i], 0.0f);
        expectSameRotation(math::euler(back), q);
    }
    Vec3 plain = math::eulerAngles(math::euler(10, 20, 30));
    EXPECT_NEAR(plain.x, 10, 1e-3);
    EXPECT_NEAR(plain.y, 20, 1e-3);
    EXPECT_NEAR(plain.z, 30, 1e-3);
}

TEST(Interpolation, ClampsAndTakesTheShorterWay) {
    EXPECT_FLOAT_EQ(math::lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(math::lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(math::lerp(Vec3(0), Vec3(2), 0.25f).y, 0.5f);
    // The factor 2 is clamped to 1, so the result is the end colour, with green 51 / 255 = 0.2.
    Color c = math::lerp(Color(0, 0, 0, 0), Color::rgb255(255, 51, 0, 255), 2.0f);
    EXPECT_FLOAT_EQ(c.g, 0.2f);
    // The short way from 350 to 10 is +20, and half of it gives 360; the result is not wrapped to
    // 0.
    EXPECT_FLOAT_EQ(math::lerpAngle(350, 10, 0.5f), 360.0f);
    // The plain difference is 340, more than half a turn, so it becomes 340 - 360 = -20.
    EXPECT_FLOAT_EQ(math::deltaAngle(10, 350), -20.0f);
    // Blending quaternions from 350 to 10 degrees about y goes through 0, not 180.
    Quat mid = math::lerp(math::euler(0, 350, 0), math::euler(0, 10, 0), 0.5f);
    expectSameRotation(mid, math::identity());
    // The negated end is still a 90 degree turn, but its dot product with the start is negative.
    // Without a sign flip the blend would go the long way round and miss 45 degrees.
    Quat half = math::slerp(math::euler(0, 0, 0), -math::euler(0, 90, 0), 0.5f);
    expectSameRotation(half, math::euler(0, 45, 0));
    // A plain blend of these two would have length cos(5 degrees), about 0.996, so lerp has to
    // normalise its result.
    EXPECT_NEAR(glm::length(glm::vec4(mid.x, mid.y, mid.z, mid.w)), 1.0f, 1e-6);
}

TEST(Interpolation, LookRotationPointsForward) {
    Quat q = math::lookRotation(Vec3(1, 0, 0));
    Vec3 f = q * Vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-5);
    Vec3 u = q * Vec3(0, 1, 0);
    EXPECT_NEAR(u.y, 1, 1e-5);
    // Here the cross product of forward and up is zero and gives no sideways axis, so another one
    // must be chosen.
    Vec3 straightUp = math::lookRotation(Vec3(0, 1, 0)) * Vec3(0, 0, 1);
    EXPECT_NEAR(straightUp.y, 1, 1e-5) << "forward parallel to up still works";
}

TEST(RandomNumbers, RangesAndSeeding) {
    Random::seed(7);
    int a = Random::range(1, 4);
    float f = Random::range(2.0f, 3.0f);
    // The same seed gives the same numbers only if the calls also come in the same order: integer
    // first, then float.
    Random::seed(7);
    EXPECT_EQ(Random::range(1, 4), a);
    EXPECT_EQ(Random::range(2.0f, 3.0f), f);
    bool seen[5] = {};
    for (int i = 0; i < 500; ++i) {
        int r = Random::range(1, 4);
        ASSERT_GE(r, 1);
        // Both bounds are asserted before r is used as an index into seen.
        ASSERT_LE(r, 3) << "the top is excluded";
        seen[r] = true;
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST(Events, SubscribeAndUnsubscribeDuringARaise) {
    Event<int> e;
    std::vector<std::string> got;
    // Declared ahead of the first subscription because its listener captures both by reference;
    // they are filled in before or during the raise.
    Subscription second, late;
    Subscription first = e.subscribe([&](int v) {
        got.push_back("first " + std::to_string(v));
        second.reset();                                                                 // removed mid-raise: skipped
        late = e.subscribe([&](int w) { got.push_back("late " + std::to_string(w)); }); // called from the next raise
    });
    second = e.subscribe([&](int v) { got.push_back("second " + std::to_string(v)); });
    // The first listener runs, drops the second before its turn and adds a late one, which this
    // raise must leave out.
    e.raise(1);
    EXPECT_EQ(got, (std::vector<std::string>{"first 1"}));
    // Ended before the next raise, or the first listener would run again and replace the late one.
    first.reset();
    got.clear();
    e.raise(2);
    EXPECT_EQ(got, (std::vector<std::string>{"late 2"}));
    Event<> empty;
    empty.raise(); // no listener: nothing happens
}

TEST(Events, ASubscriptionLastsAsLongAsItsHandle) {
    Event<int> e;
    std::vector<int> got;
    {
        Subscription scoped = e.subscribe([&](int v) { got.push_back(v); });
        e.raise(1);
    }
    e.raise(2); // the handle is gone, so is the listener
    Subscription first = e.subscribe([&](int v) { got.push_back(10 + v); });
    Subscription moved = std::move(first);
    EXPECT_FALSE(first.active());
    e.raise(3);                                                 // the moved handle still holds it
    moved = e.subscribe([&](int v) { got.push_back(20 + v); }); // assigning over ends the old one
    e.raise(4);
    moved.reset();
    e.raise(5);
    // 1 came through the scoped handle, 13 is 10 + 3 through the moved one and 24 is 20 + 4
    // through its replacement; 2 and 5 found no listener.
    EXPECT_EQ(got, (std::vector<int>{1, 13, 24}));
    EXPECT_EQ(e.listenerCount(), 0u);

    Subscription outlives;
    {
        Event<> gone;
        outlives = gone.subscribe([] {});
    }
    outlives.reset(); // its event is gone: nothing to end
    EXPECT_FALSE(outlives.active());
}

namespace {
struct Flags {
    static inline Static<bool> started{false};
    static inline Static<int> count{3};
};
} // namespace

TEST(StaticsReset, ClassLevelValuesReturnToTheirInitialValues) {
    Flags::started = true;
    Flags::count = 9;
    EXPECT_TRUE(Flags::started);
    EXPECT_EQ(Flags::count + 1, 10);
    // Takes no list of values: each Static has to be reachable from here and remember the value it
    // was built with.
    Statics::resetAll();
    EXPECT_FALSE(Flags::started);
    EXPECT_EQ(Flags::count, 3);
}
