/*
 * Turns a radius, full height and axis into a Bullet capsule and its local box, both through the
 * same scaled sizes, so the two agree. Setters report a change only when the stored value differs.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace spin {

void CapsuleCollider::setRadius(float r) {
    r = std::max(r, 0.0f);
    if (r == radius_) return;
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    h = std::max(h, 0.0f);
    if (h == height_) return;
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(Axis a) {
    if (a == direction_) return;
    direction_ = a;
    shapeChanged();
}

void CapsuleCollider::scaled(Vec3 scale, float& r, float& halfStraight) const {
    int axis = static_cast<int>(direction_);
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    r = std::max(radius_ * across, 1e-4f);
    // The caps take r from each end. Radius 0.5 and height 2 at scale (2, 1, 1) along Y give r = 1
    // and nothing straight left: a sphere.
    halfStraight = std::max(0.0f, height_ * scale[axis] * 0.5f - r);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(Vec3 scale) const {
    float r, half;
    scaled(scale, r, half);
    // Bullet counts only the straight part as height, without the caps.
    switch (direction_) {
    case Axis::X: return std::make_unique<btCapsuleShapeX>(r, 2 * half);
    case Axis::Z: return std::make_unique<btCapsuleShapeZ>(r, 2 * half);
    case Axis::Y: break;
    }
    return std::make_unique<btCapsuleShape>(r, 2 * half);
}

void CapsuleCollider::localBox(Vec3 scale, Vec3& min, Vec3& max) const {
    float r, half;
    scaled(scale, r, half);
    max = Vec3(r);
    max[static_cast<int>(direction_)] += half;
    min = -max;
}

} // namespace spin
