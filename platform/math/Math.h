#pragma once
// Vector, rotation and colour helpers over glm. Euler angles are in degrees
// and apply about z first, then x, then y (q = qy * qx * qz).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace spin {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// A colour with 0..1 float channels.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 0..255 channels.
    static constexpr Color rgb255(int r_, int g_, int b_, int a_ = 255) {
        return {r_ / 255.0f, g_ / 255.0f, b_ / 255.0f, a_ / 255.0f};
    }
    constexpr bool operator==(const Color&) const = default;
    Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Vec4 vec() const { return {r, g, b, a}; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
};

namespace math {

constexpr float pi = 3.14159265358979f;
constexpr float deg2rad = pi / 180.0f;
constexpr float rad2deg = 180.0f / pi;

inline float clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}
inline float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Linear interpolation with the factor clamped to 0..1.
inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * clamp01(t);
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}
Color lerp(const Color& a, const Color& b, float t);
// Without clamping.
inline float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// Shortest signed difference from angle a to angle b, in degrees (-180..180].
float deltaAngle(float a, float b);
// Interpolates angles in degrees along the shorter way, factor clamped.
float lerpAngle(float a, float b, float t);
// Moves `current` toward `target` by at most `maxDelta`.
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
// Wraps an angle into 0..360.
float wrap360(float degrees);
// Wraps an angle into -180..180.
float wrap180(float degrees);
// Ping-pongs t between 0 and length.
float pingPong(float t, float length);
// Sign with sign(0) = 1, as game code expects.
inline float sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}

// Rotation from Euler angles in degrees: about z, then x, then y.
Quat euler(Vec3 degrees);
inline Quat euler(float x, float y, float z) {
    return euler(Vec3(x, y, z));
}
// Euler angles in degrees (each 0..360) of a rotation, inverse of euler().
Vec3 eulerAngles(const Quat& q);
// Rotation of `degrees` about `axis`.
Quat angleAxis(float degrees, Vec3 axis);
// Normalised blend along the shorter way, factor clamped.
Quat lerp(const Quat& a, const Quat& b, float t);
// Spherical interpolation along the shorter way, factor clamped.
Quat slerp(const Quat& a, const Quat& b, float t);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
// Angle in degrees between two rotations.
float angle(const Quat& a, const Quat& b);
// Rotates `current` toward `target` by at most `maxDegrees`.
Quat rotateTowards(const Quat& current, const Quat& target, float maxDegrees);
inline Quat identity() {
    return Quat(1, 0, 0, 0);
}

// Length, distance and normalise that tolerate zero vectors.
inline float length(Vec3 v) {
    return glm::length(v);
}
inline float distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}
Vec3 normalized(Vec3 v);

} // namespace math
} // namespace spin
