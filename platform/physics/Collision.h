#pragma once
// What a contact callback receives. The data lives in the physics layer's
// buffers and is valid only during the callback: copy what you keep.
#include <span>

#include "platform/math/Math.h"

namespace spin {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a contact, seen from the receiving side.
struct ContactPoint {
    Vec3 point{0};                     // world position, midway between the two surfaces
    Vec3 normal{0, 1, 0};              // unit normal pointing from the other collider toward this one
    float separation = 0;              // distance between the surfaces, negative while they overlap
    Collider* thisCollider = nullptr;  // the receiving side's collider
    Collider* otherCollider = nullptr; // the other side's collider
};

// A contact between two solid colliders, seen from the receiving side.
struct Collision {
    Collider* collider = nullptr;     // the other side's collider
    Rigidbody* rigidbody = nullptr;   // the body the other collider moves with, or null when static
    GameObject* gameObject = nullptr; // the other collider's object
    Transform* transform = nullptr;   // the other collider's transform
    // Velocity of the other side minus that of this side when the step began: a
    // ball falling onto still ground sees it pointing up.
    Vec3 relativeVelocity{0};
    std::span<const ContactPoint> contacts; // empty on exit

    // Number of contact points.
    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Contact point i (0 <= i < contactCount()).
    const ContactPoint& getContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

} // namespace spin
