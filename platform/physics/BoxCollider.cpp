#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletMath.h"

namespace spin {

void BoxCollider::setSize(Vec3 s) {
    s = glm::max(s, Vec3(0));
    if (s == size_) return;
    size_ = s;
    shapeChanged();
}

void BoxCollider::setRoad(bool road) {
    if (road == road_) return;
    road_ = road;
    shapeChanged(); // attached again, which links or unlinks its joints
}

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(Vec3 scale) const {
    // Bullet keeps its margin inside the box and shrinks it for thin boxes.
    return std::make_unique<btBoxShape>(toBt(glm::max(size_ * scale * 0.5f, Vec3(1e-4f))));
}

void BoxCollider::localBox(Vec3 scale, Vec3& min, Vec3& max) const {
    max = size_ * scale * 0.5f;
    min = -max;
}

} // namespace spin
