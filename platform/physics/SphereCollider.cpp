/*
 * Turns one local radius and the object's scale into a Bullet sphere and a bounding box, both
 * using the largest axis.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace spin {
namespace {
float largest(Vec3 s) {
    return std::max(s.x, std::max(s.y, s.z));
}
} // namespace

void SphereCollider::setRadius(float r) {
    r = std::max(r, 0.0f);
    if (r == radius_) return;
    radius_ = r;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(Vec3 scale) const {
    // A zero radius still gives Bullet a sphere of 0.0001, while localBox() shrinks to a point.
    return std::make_unique<btSphereShape>(std::max(radius_ * largest(scale), 1e-4f));
}

void SphereCollider::localBox(Vec3 scale, Vec3& min, Vec3& max) const {
    float r = radius_ * largest(scale);
    min = Vec3(-r);
    max = Vec3(r);
}

} // namespace spin
