#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"

namespace spin {
namespace {
// Wiring, set once at start-up by the renderer; deliberately not reset between tests.
MeshCollider::MeshSource& source() {
    static MeshCollider::MeshSource s;
    return s;
}
} // namespace

MeshCollider::MeshSource MeshCollider::setMeshSource(MeshSource s) {
    return std::exchange(source(), std::move(s));
}

void MeshCollider::setPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    loaded_ = true;
    warned_ = false;
    shapeChanged();
}

void MeshCollider::loadPoints() const {
    if (loaded_) return;
    loaded_ = true;
    if (points_.empty() && source()) source()(gameObject(), points_);
}

const std::vector<Vec3>& MeshCollider::points() const {
    loadPoints();
    return points_;
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(Vec3 scale) const {
    loadPoints();
    if (points_.size() < 4) {
        if (!warned_)
            Log::error("MeshCollider on '" + gameObject().name +
                       "' has no mesh (fewer than 4 points); it collides with nothing");
        warned_ = true;
        return nullptr;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (Vec3 p : points_) hull->addPoint(toBt(p * scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull(); // keeps only the outer points: support queries scan them all
    hull->setMargin(0.01f);     // Bullet rounds hulls outward by the margin; keep it thin
    return hull;
}

void MeshCollider::localBox(Vec3 scale, Vec3& min, Vec3& max) const {
    loadPoints();
    if (points_.empty()) {
        min = max = Vec3(0);
        return;
    }
    min = max = points_[0] * scale;
    for (Vec3 p : points_) {
        min = glm::min(min, p * scale);
        max = glm::max(max, p * scale);
    }
}

} // namespace spin
