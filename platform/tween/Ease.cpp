/*
 * Turns a progress value into an eased one by a closed formula per curve, and converts curves to
 * and from their text names. applyEase picks the formula with one switch, leaning on the power and
 * bounce helpers for the families that share a shape. Both name functions go through one table
 * indexed by the enum's value. Nothing here keeps state, so calls can come in any order.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace spin {
namespace {
constexpr float pi = 3.14159265358979f;
constexpr float backC1 = 1.70158f;        // overshoot of the back curves (about 10 %)
constexpr float backC2 = backC1 * 1.525f; // the in-out back curve overshoots a little more
// One more than backC1, so the cubic and square terms differ by exactly 1 at t = 1 and the curve
// ends there.
constexpr float backC3 = backC1 + 1.0f;
// One swing lasts 0.3 of the progress here, since the sine is fed 10t, and 0.225 with elasticC5,
// which is fed 20t.
constexpr float elasticC4 = 2.0f * pi / 3.0f;
constexpr float elasticC5 = 2.0f * pi / 4.5f;

// Four parabolas that meet at 1. As n1 is d1 squared, the first reaches 1 at t = 1/d1; the later
// ones are centred on their lowest points, 0.75, 0.9375 and 0.984375. At t = 2/d1 the second gives
// 0.25 + 0.75 = 1, so changing one constant alone opens a jump.
float outBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// In, out and in-out of t^n.
float inPow(float t, int n) {
    return std::pow(t, static_cast<float>(n));
}
float outPow(float t, int n) {
    return 1.0f - std::pow(1.0f - t, static_cast<float>(n));
}
float inOutPow(float t, int n) {
    float p = static_cast<float>(n);
    // The factor 2^(p-1) brings the first half to 0.5 at the middle, where the second takes over.
    // With n = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return t < 0.5f ? std::pow(2.0f, p - 1.0f) * std::pow(t, p) : 1.0f - std::pow(-2.0f * t + 2.0f, p) / 2.0f;
}

// Must keep the order of Ease, because a position here is cast to and from the enum. Swapped
// entries would still compile.
constexpr std::array<std::string_view, easeCount> names = {
    "linear",    "inSine",     "outSine",    "inOutSine",    "inQuad",     "outQuad",   "inOutQuad",   "inCubic",
    "outCubic",  "inOutCubic", "inQuart",    "outQuart",     "inOutQuart", "inQuint",   "outQuint",    "inOutQuint",
    "inExpo",    "outExpo",    "inOutExpo",  "inCirc",       "outCirc",    "inOutCirc", "inBack",      "outBack",
    "inOutBack", "inElastic",  "outElastic", "inOutElastic", "inBounce",   "outBounce", "inOutBounce",
};

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

// Does not clamp t: the power and back curves carry on past the ends, while expo and elastic hold
// where they test for them.
float applyEase(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * pi / 2.0f);
    case Ease::OutSine: return std::sin(t * pi / 2.0f);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return inPow(t, 2);
    case Ease::OutQuad: return outPow(t, 2);
    case Ease::InOutQuad: return inOutPow(t, 2);
    case Ease::InCubic: return inPow(t, 3);
    case Ease::OutCubic: return outPow(t, 3);
    case Ease::InOutCubic: return inOutPow(t, 3);
    case Ease::InQuart: return inPow(t, 4);
    case Ease::OutQuart: return outPow(t, 4);
    case Ease::InOutQuart: return inOutPow(t, 4);
    case Ease::InQuint: return inPow(t, 5);
    case Ease::OutQuint: return outPow(t, 5);
    case Ease::InOutQuint: return inOutPow(t, 5);
    // 2^(10t - 10) is 1/1024 at t = 0, so the expo curves pin their ends.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    // The max keeps a t slightly above 1 from giving sqrt a negative number, and so a NaN.
    case Ease::InCirc: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::OutCirc: return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                        : (std::sqrt(std::max(0.0f, 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t))) + 1.0f) / 2.0f;
    // Dips below 0 first: t = 0.5 gives about -0.088.
    case Ease::InBack: return backC3 * t * t * t - backC1 * t * t;
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + backC3 * u * u * u + backC1 * u * u;
    }
    case Ease::InOutBack: {
        float u = 2.0f * t;
        if (t < 0.5f) return u * u * ((backC2 + 1.0f) * u - backC2) / 2.0f;
        u -= 2.0f;
        return (u * u * ((backC2 + 1.0f) * u + backC2) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        // At t = 1 the sine's angle is -0.75 * elasticC4, a quarter turn back, so the swing
        // arrives at its peak of 1.
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * elasticC4);
    case Ease::OutElastic:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * elasticC4) + 1.0f;
    case Ease::InOutElastic:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return t < 0.5f
                   ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * elasticC5)) / 2.0f
                   : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * elasticC5) / 2.0f + 1.0f;
    case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which then moves linearly, in step with easeName's
    // fallback.
    return t;
}

std::string_view easeName(Ease ease) {
    auto i = static_cast<std::size_t>(ease);
    return i < names.size() ? names[i] : std::string_view("linear");
}

bool easeFromName(std::string_view name, Ease& out) {
    // A bare "ease" is left whole and matches nothing; "easeOutQuad" becomes "OutQuad" and matches
    // entry 5.
    if (name.size() > 4 && equalNoCase(name.substr(0, 4), "ease")) name.remove_prefix(4);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (equalNoCase(name, names[i])) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

} // namespace spin
