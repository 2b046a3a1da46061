#pragma once
// A capsule: a cylinder with half-sphere caps, along a local axis.
#include "platform/physics/Collider.h"

namespace spin {

class CapsuleCollider : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    // Radius of the cylinder and caps, in local units.
    float radius() const { return radius_; }
    void setRadius(float r);
    // Full height, caps included (never less than twice the radius).
    float height() const { return height_; }
    void setHeight(float h);
    // Local axis the capsule runs along (Y by default).
    Axis direction() const { return direction_; }
    void setDirection(Axis a);

    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale) const override;
    void localBox(Vec3 scale, Vec3& min, Vec3& max) const override;

private:
    // Scaled radius and half height of the straight part.
    void scaled(Vec3 scale, float& r, float& halfStraight) const;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

} // namespace spin
