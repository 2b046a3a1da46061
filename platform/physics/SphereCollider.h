#pragma once
// A sphere; under a non-uniform scale it takes the largest axis.
#include "platform/physics/Collider.h"

namespace spin {

class SphereCollider : public Collider {
public:
    // Radius in the object's local units.
    float radius() const { return radius_; }
    // Sets the radius (negative values count as 0).
    void setRadius(float r);

    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale) const override;
    void localBox(Vec3 scale, Vec3& min, Vec3& max) const override;

private:
    float radius_ = 0.5f;
};

} // namespace spin
