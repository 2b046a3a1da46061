#pragma once
// A box. Static solid boxes marked as road that touch each other face to face
// (road pieces laid end to end) get their shared edges smoothed, so a body
// rolling over the joint is not thrown up by the edge of the next piece. Other
// boxes (hazards, props, walls) take no part: the joints of a box that code
// moves every frame are not looked for again at every step.
#include "platform/physics/Collider.h"

namespace spin {

class BoxCollider : public Collider {
public:
    // Full size on each local axis, in the object's local units.
    Vec3 size() const { return size_; }
    // Sets the size (negative values count as 0).
    void setSize(Vec3 s);
    // Part of a road (off by default).
    bool road() const { return road_; }
    void setRoad(bool road);

    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale) const override;
    void localBox(Vec3 scale, Vec3& min, Vec3& max) const override;

private:
    Vec3 size_{1};
    bool road_ = false;
};

} // namespace spin
