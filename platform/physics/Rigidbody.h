#pragma once
// A body moved by the physics simulation. Its colliders are the colliders on
// its object and on descendants that have no nearer body. The body's frame is
// its object's transform: position and rotation are written back to the
// transform after every step, and code that sets the transform's position or
// rotation teleports the body (a kinematic body is moved instead, and pushes
// what it meets). The centre of mass is the object's origin.
//
// Bodies can be added and removed at any time; an object whose body goes away
// keeps its colliders as static ones, standing where the body left them.
//
// A non-finite velocity, force, mass or drag is refused with one log line per
// body: taken in, it would leave the body's pose NaN for good.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace spin {

// How addForce and addTorque apply their vector.
enum class ForceMode {
    Force,          // mass x distance / time^2, spread over the next physics step
    Acceleration,   // distance / time^2 regardless of mass, over the next physics step
    Impulse,        // mass x distance / time, at once
    VelocityChange, // distance / time regardless of mass, at once
};

// Discrete tests overlap once per step; continuous also sweeps the body's
// centre along its motion, so a fast body cannot pass through a thin solid.
enum class CollisionDetection { Discrete, Continuous };

// Axes a body may not move along or turn about (bit flags, combine with |).
enum RigidbodyConstraints : unsigned {
    FreezeNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// 1 on each world axis the constraints leave free to move, 0 on each frozen one.
inline Vec3 freePositionAxes(unsigned c) {
    return {(c & FreezePositionX) ? 0.0f : 1.0f, (c & FreezePositionY) ? 0.0f : 1.0f,
            (c & FreezePositionZ) ? 0.0f : 1.0f};
}
// 1 on each world axis the constraints leave free to turn about, 0 on each frozen one.
inline Vec3 freeRotationAxes(unsigned c) {
    return {(c & FreezeRotationX) ? 0.0f : 1.0f, (c & FreezeRotationY) ? 0.0f : 1.0f,
            (c & FreezeRotationZ) ? 0.0f : 1.0f};
}

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Mass in kilograms (at least 1e-7).
    float mass() const { return mass_; }
    void setMass(float m);
    // Linear drag: each step the velocity is scaled by 1 - drag x step time (never below 0).
    float drag() const { return drag_; }
    void setDrag(float d);
    // Angular drag, applied to the angular velocity like drag.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    // Whether the global gravity (Physics::gravity) pulls this body.
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // A kinematic body is moved only by code (through its transform) and ignores forces.
    bool isKinematic() const { return kinematic_; }
    void setIsKinematic(bool on);
    // Linear velocity in world units per second.
    Vec3 velocity() const;
    // Sets the velocity; frozen position axes keep 0.
    void setVelocity(Vec3 v);
    // Angular velocity in radians per second, world axes.
    Vec3 angularVelocity() const;
    // Sets the angular velocity; frozen rotation axes keep 0.
    void setAngularVelocity(Vec3 w);
    // Frozen axes (RigidbodyConstraints bits).
    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned c);
    CollisionDetection collisionDetection() const { return detection_; }
    void setCollisionDetection(CollisionDetection mode);

    // Pushes the body at its centre of mass (see ForceMode); ignored while kinematic.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Turns the body about world axes (see ForceMode); ignored while kinematic.
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // The body's world position (its transform's).
    Vec3 position() const;
    // The body's world rotation (its transform's).
    Quat rotation() const;
    // True while the simulation has put the body to rest.
    bool isSleeping() const;
    // Puts a resting body back into the simulation.
    void wakeUp();
    // True while the body takes part in the simulation (enabled, object active).
    bool inWorld() const { return slot_ >= 0; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    // False, after one log line per body, when `v` has a NaN or infinite part.
    bool finiteInput(Vec3 v, const char* what);
    bool finiteInput(float v, const char* what) { return finiteInput(Vec3(v), what); }

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    unsigned constraints_ = FreezeNone;
    CollisionDetection detection_ = CollisionDetection::Discrete;
    Vec3 velocity_{0};        // kept while out of the world
    Vec3 angularVelocity_{0}; // kept while out of the world
    int slot_ = -1;           // index in the physics world's body table while in the world
    bool refusedLogged_ = false;
};

} // namespace spin
