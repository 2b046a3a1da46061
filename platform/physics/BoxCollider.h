#pragma once
// A box. Static boxes that touch each other face to face (road pieces laid end
// to end) get their shared edges smoothed, so a body rolling over the joint is
// not thrown up by the edge of the next piece.
#include "platform/physics/Collider.h"

namespace spin {

class BoxCollider : public Collider {
public:
    // Full size on each local axis, in the object's local units.
    Vec3 size() const { return size_; }
    // Sets the size (negative values count as 0).
    void setSize(Vec3 s);

    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale) const override;
    void localBox(Vec3 scale, Vec3& min, Vec3& max) const override;

private:
    Vec3 size_{1};
};

} // namespace spin
