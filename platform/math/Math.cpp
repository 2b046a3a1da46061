/*
 * Implements the angle, colour and quaternion helpers, with the other angle functions built on
 * wrap360() and the axis-based ones on normalized(). Interpolation factors are clamped, and
 * quaternion blends and comparisons treat q and -q as the same rotation.
 */
#include "platform/math/Math.h"

#include <cmath>

namespace spin::math {

Color lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float wrap360(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which must become 0 to keep the
    // result below 360.
    return r >= 360.0f ? 0.0f : r;
}

float wrap180(float d) {
    float r = wrap360(d);
    return r > 180.0f ? r - 360.0f : r;
}

float deltaAngle(float a, float b) {
    // From 350 to 10 the difference is -340, which wraps to 20: the short way across zero.
    float d = wrap360(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // Returning the target exactly avoids overshoot, and the zero check avoids dividing by a zero
    // length.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

float pingPong(float t, float length) {
    if (length <= 0) return 0;
    // With length 3 and t 4, m is 4 and the result is 3 - |4 - 3| = 2, on the way back down.
    float m = std::fmod(std::fabs(t), length * 2.0f);
    return length - std::fabs(m - length);
}

Quat angleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * deg2rad, normalized(axis));
}

Quat euler(Vec3 d) {
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

Vec3 eulerAngles(const Quat& qIn) {
    // Decompose R = Ry * Rx * Rz. With m = R, m[2][1] (row 1, col 2 in math terms) = -sin(x).
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q); // column-major: m[col][row]
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        z = 0;
        // At x = 90 only y - z can be recovered: (90, 50, 20) comes back as (90, 30, 0), the same
        // rotation.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrap360(x * rad2deg), wrap360(y * rad2deg), wrap360(z * rad2deg)};
}

Quat lerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    // A negative dot product means the long way round; negating b keeps its rotation and takes the
    // short way.
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
    return glm::normalize(r);
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalized(forward);
    // normalized() turns a near-zero vector into zero, so a missing direction gives the identity.
    if (glm::length(f) == 0.0f) return identity();
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: pick any perpendicular right.
        r = glm::cross(Vec3(1, 0, 0), f);
        if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float angle(const Quat& a, const Quat& b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = d > 1.0f ? 1.0f : d;
    return 2.0f * std::acos(d) * rad2deg;
}

Quat rotateTowards(const Quat& current, const Quat& target, float maxDegrees) {
    float a = angle(current, target);
    if (a <= maxDegrees || a == 0.0f) return target;
    // For rotations 90 degrees apart and a limit of 30, the factor is 1/3.
    return slerp(current, target, maxDegrees / a);
}

Vec3 normalized(Vec3 v) {
    float len = glm::length(v);
    return len > 1e-9f ? v / len : Vec3(0);
}

} // namespace spin::math
