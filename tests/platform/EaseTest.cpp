/*
 * Checks the easing curves in two ways: against single values worked out by hand, and against
 * properties that hold for whole groups of curves. Loops over the enum cover the end points, the
 * value range and the names, so a curve added within easeCount is tested there without further
 * work. The table of families ties the in, out and in-out form of a curve together, which lets the
 * symmetry test derive two of them from the first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/tween/Ease.h"

using namespace spin;

namespace {
// Relies on the enumerators running without gaps from 0 to easeCount - 1.
Ease easeAt(int i) {
    return static_cast<Ease>(i);
}
std::string label(Ease e) {
    return std::string(easeName(e));
}

struct Family {
    Ease in, out, inOut;
};
// Linear is absent because it has no in and out forms; a new family must be added here to get the
// symmetry checks.
constexpr std::array<Family, 10> families = {{
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
}};
} // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < easeCount; ++i) {
        Ease e = easeAt(i);
        EXPECT_NEAR(applyEase(e, 0.0f), 0.0f, 1e-6f) << label(e);
        EXPECT_NEAR(applyEase(e, 1.0f), 1.0f, 1e-6f) << label(e);
    }
}

TEST(Ease, CurvesMatchValuesWorkedByHand) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.2928932f},  // 1 - cos(pi/4)
        {Ease::OutSine, 0.5f, 0.7071068f}, // sin(pi/4)
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, // 2 t^2
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, // 4 t^3
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutQuint, 0.75f, 0.984375f}, // 1 - (2 - 2t)^5 / 2
        {Ease::InExpo, 0.5f, 0.03125f},       // 2^-5
        {Ease::OutExpo, 0.5f, 0.96875f},      // 1 - 2^-5
        {Ease::InOutExpo, 0.25f, 0.015625f},  // 2^-5 / 2
        {Ease::InCirc, 0.5f, 0.1339746f},     // 1 - sqrt(0.75)
        {Ease::OutBack, 0.5f, 1.0876975f},    // 1 + 2.70158 (-1/8) + 1.70158 / 4
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f}, // second arch: 7.5625 (0.5 - 1.5/2.75)^2 + 0.75
        {Ease::OutBounce, 0.2f, 0.3025f},   // first arch: 7.5625 t^2
        {Ease::OutElastic, 0.1f, 1.25f},    // 2^-1 sin(0.25 * 2pi/3) + 1
    };
    // The second arch of the bounce, traced at 0.5: 0.5 - 1.5/2.75 is -0.0454545, its square times
    // 7.5625 is 0.015625, and adding 0.75 gives 0.765625.
    for (const Case& c : cases)
        EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-5f) << label(c.ease) << " at " << c.t;
}

TEST(Ease, OutCurvesMirrorInCurvesAndInOutJoinsTheHalves) {
    for (const Family& f : families) {
        for (int k = 0; k <= 20; ++k) {
            float t = k / 20.0f;
            // An out curve is the in curve turned half a circle. For the quadratic at 0.25 both
            // sides give 1 - 0.75^2 = 0.4375.
            EXPECT_NEAR(applyEase(f.out, t), 1.0f - applyEase(f.in, 1.0f - t), 1e-5f) << label(f.out) << " at " << t;
        }
        // The midpoint holds for back and elastic as well, so it is checked before those two are
        // skipped.
        EXPECT_NEAR(applyEase(f.inOut, 0.5f), 0.5f, 1e-5f) << label(f.inOut);
        // Back and elastic in-out curves use their own overshoot and period; the others are two halves.
        if (f.in == Ease::InBack || f.in == Ease::InElastic) continue;
        for (int k = 0; k <= 20; ++k) {
            float t = k / 20.0f;
            // Each half runs the in curve at double speed and half height. The quadratic at 0.25
            // gives 0.5^2 / 2 = 0.125, and at 0.75 it gives 1 - 0.125 = 0.875.
            float halves = t < 0.5f ? applyEase(f.in, 2 * t) / 2 : 1.0f - applyEase(f.in, 2 - 2 * t) / 2;
            EXPECT_NEAR(applyEase(f.inOut, t), halves, 1e-5f) << label(f.inOut) << " at " << t;
        }
    }
}

TEST(Ease, OnlyBackAndElasticCurvesLeaveZeroToOne) {
    for (int i = 0; i < easeCount; ++i) {
        Ease e = easeAt(i);
        float lo = 0, hi = 0;
        for (int k = 0; k <= 200; ++k) {
            float v = applyEase(e, k / 200.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // The group is read from the curve's name, so renaming a back or elastic curve changes
        // which limits it is held to.
        bool overshoots = label(e).find("Back") != std::string::npos || label(e).find("Elastic") != std::string::npos;
        // Leaving the range on one side is enough: InBack dips below 0 while OutBack rises above
        // 1.
        if (overshoots)
            EXPECT_TRUE(lo < -0.01f || hi > 1.01f) << label(e);
        else
            EXPECT_TRUE(lo >= -1e-6f && hi <= 1.0f + 1e-6f) << label(e) << " " << lo << ".." << hi;
    }
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int i = 0; i < easeCount; ++i) {
        // Linear is also the value a failed lookup would leave here, so for Linear itself the
        // returned flag carries the check.
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(easeFromName(easeName(easeAt(i)), parsed)) << i;
        EXPECT_EQ(parsed, easeAt(i));
    }
    struct Case {
        const char* text;
        bool ok;
        Ease expected;
    } cases[] = {
        {"easeOutQuad", true, Ease::OutQuad},
        {"INOUTBOUNCE", true, Ease::InOutBounce},
        {"linear", true, Ease::Linear},
        {"outquadx", false, Ease::Linear},
        {"", false, Ease::Linear},
        {"ease", false, Ease::Linear},
    };
    // Case does not matter and the "ease" prefix may be left out, but the prefix alone is no name.
    // After a refusal the output must still be Linear, the value it was given beforehand.
    for (const Case& c : cases) {
        Ease out = Ease::Linear;
        EXPECT_EQ(easeFromName(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}
