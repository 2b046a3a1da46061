/*
 * Copies vectors and quaternions component by component in both directions, with no change of
 * scale or axes.
 */
#pragma once
// Internal: conversions between our math types and Bullet's.
#include <LinearMath/btTransform.h>

#include "platform/math/Math.h"

namespace spin {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform toBt(Vec3 p, Quat q) {
    return btTransform(toBt(q), toBt(p));
}
inline Vec3 toVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Quat's constructor takes w first, Bullet's takes it last.
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

} // namespace spin
