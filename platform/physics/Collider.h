#pragma once
// Base of the collision shapes (SphereCollider, BoxCollider, CapsuleCollider,
// MeshCollider). A collider belongs to the nearest enabled Rigidbody on its
// object or an ancestor and moves with it. One without a body is static: it
// follows its transform when code moves it (cheap for a few, but each move
// re-inserts its bounds into the broadphase).
//
// Trigger volumes (isTrigger) report colliders entering, staying in and
// leaving them without blocking anything; continuous detection does not apply
// to them. Overlap is tested once per physics step, so a trigger volume must be
// deeper along the direction of travel than a body moves in one step minus the
// body's own size, or a fast body can jump over it unseen. The player's top at
// 200 units per second and 50 steps per second moves 4 units a step against a
// diameter of 3: track volumes need more than 1 unit of depth (2 or more to be
// safe at the 250 of a jump pad).
//
// Changing a shape's size, centre or trigger flag takes effect at the next
// physics step.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/physics/Bounds.h"

class btCollisionShape;

namespace spin {

class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    // Offset of the shape from the object's origin, in the object's local space.
    Vec3 center() const { return center_; }
    // Moves the shape within its object.
    void setCenter(Vec3 c);
    // True for a trigger volume.
    bool isTrigger() const { return isTrigger_; }
    // Makes the collider a trigger volume (true) or a solid (false). Mind the depth rule above.
    void setIsTrigger(bool trigger);
    // The body this collider moves with (nearest enabled one on its object or an ancestor), or null.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider.
    Bounds bounds() const;
    // True while the collider takes part in the simulation (enabled, object active).
    bool inWorld() const { return slot_ >= 0; }

    // Builds the Bullet shape for an absolute world scale; null when there is nothing to collide with.
    virtual std::unique_ptr<btCollisionShape> buildShape(Vec3 scale) const = 0;
    // Box around the shape in the collider's frame (after scale, before the centre offset).
    virtual void localBox(Vec3 scale, Vec3& min, Vec3& max) const = 0;

protected:
    Collider() = default;
    // Subclasses call this when a shape parameter changed.
    void shapeChanged();

    void onEnable() final;
    void onDisable() final;

private:
    friend class PhysicsWorld;
    Vec3 center_{0};
    bool isTrigger_ = false;
    int slot_ = -1; // index in the physics world's collider table while in the world
};

} // namespace spin
