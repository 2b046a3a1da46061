/*
 * Holds a body's settings and passes changes to the Bullet body that the physics world owns for
 * it. Setters store the value first and call the world only while slot_ is 0 or more, so a body
 * can be configured before it is enabled or while it is disabled. Velocity reads come from Bullet
 * while a body exists there and otherwise from the stored copy. Vector and scalar inputs pass
 * finiteInput before anything is stored.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace spin {
namespace {
// Null while the component is out of the world, so callers must test it. The slot test comes
// first, so a negative slot never reaches get(), which would create the world on first use.
btRigidBody* bulletBody(int slot) {
    return slot >= 0 ? PhysicsWorld::get().bodySlot(slot).body.get() : nullptr;
}
} // namespace

Rigidbody::~Rigidbody() {
    // The world's slot holds a raw pointer to this component, so it has to be released before the
    // memory goes.
    if (slot_ >= 0 && PhysicsWorld::alive()) PhysicsWorld::get().removeBody(*this);
}

void Rigidbody::onEnable() {
    PhysicsWorld::get().addBody(*this);
}

void Rigidbody::onDisable() {
    PhysicsWorld::get().removeBody(*this);
}

bool Rigidbody::finiteInput(Vec3 v, const char* what) {
    // Must run before the callers clamp: std::max(NaN, 0.0f) returns NaN, so clamping alone would
    // let it through.
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    if (!refusedLogged_)
        Log::error("Rigidbody on '" + gameObject().name + "': non-finite " + what +
                   " ignored (further ones on this body are not logged)");
    refusedLogged_ = true;
    return false;
}

void Rigidbody::setMass(float m) {
    if (!finiteInput(m, "mass")) return;
    // The floor keeps mass above zero because addForce divides by it for impulses.
    mass_ = std::max(m, 1e-7f);
    if (slot_ >= 0) PhysicsWorld::get().bodyMassChanged(*this);
}

void Rigidbody::setDrag(float d) {
    if (!finiteInput(d, "drag")) return;
    drag_ = std::max(d, 0.0f);
    if (slot_ >= 0) PhysicsWorld::get().bodyDampingChanged(*this);
}

void Rigidbody::setAngularDrag(float d) {
    if (!finiteInput(d, "angular drag")) return;
    angularDrag_ = std::max(d, 0.0f);
    if (slot_ >= 0) PhysicsWorld::get().bodyDampingChanged(*this);
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (slot_ >= 0) PhysicsWorld::get().bodyGravityChanged(*this);
}

void Rigidbody::setIsKinematic(bool on) {
    if (on == kinematic_) return;
    kinematic_ = on;
    if (slot_ >= 0) PhysicsWorld::get().bodyTypeChanged(*this);
}

Vec3 Rigidbody::velocity() const {
    btRigidBody* b = bulletBody(slot_);
    return b ? toVec3(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    if (!finiteInput(v, "velocity")) return;
    // Masking before storing keeps the frozen axes at 0 in both the stored copy and Bullet.
    v *= freePositionAxes(constraints_);
    velocity_ = v;
    btRigidBody* b = bulletBody(slot_);
    // While kinematic, the value is only stored; Bullet's velocity is left alone.
    if (!b || kinematic_) return;
    b->setLinearVelocity(toBt(v));
    b->activate();
}

Vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = bulletBody(slot_);
    return b ? toVec3(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!finiteInput(w, "angular velocity")) return;
    w *= freeRotationAxes(constraints_);
    angularVelocity_ = w;
    btRigidBody* b = bulletBody(slot_);
    if (!b || kinematic_) return;
    b->setAngularVelocity(toBt(w));
    b->activate();
}

void Rigidbody::setConstraints(unsigned c) {
    // Bits outside the six axis flags are dropped.
    constraints_ = c & FreezeAll;
    velocity_ *= freePositionAxes(constraints_);
    angularVelocity_ *= freeRotationAxes(constraints_);
    if (slot_ >= 0) PhysicsWorld::get().bodyConstraintsChanged(*this);
}

void Rigidbody::setCollisionDetection(CollisionDetection mode) {
    detection_ = mode;
    if (slot_ >= 0) PhysicsWorld::get().bodyDetectionChanged(*this);
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
    if (kinematic_ || !finiteInput(f, "force")) return;
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration:
        // Bullet spreads the accumulated force over the next step, then clears it.
        if (btRigidBody* b = bulletBody(slot_)) {
            // Bullet divides by mass when it integrates, so an acceleration is multiplied by mass
            // first.
            b->applyCentralForce(toBt(mode == ForceMode::Force ? f : f * mass_));
            b->activate();
        }
        return;
    // Goes through setVelocity, so it also works out of the world: an impulse of 10 on mass 2 adds
    // 5 to the stored velocity.
    case ForceMode::Impulse: setVelocity(velocity() + f * freePositionAxes(constraints_) / mass_); return;
    case ForceMode::VelocityChange: setVelocity(velocity() + f * freePositionAxes(constraints_)); return;
    }
}

void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
    if (kinematic_ || !finiteInput(t, "torque")) return;
    btRigidBody* b = bulletBody(slot_);
    switch (mode) {
    case ForceMode::Force:
        if (b) {
            b->applyTorque(toBt(t));
            b->activate();
        }
        return;
    case ForceMode::Acceleration: {
        if (!b) return;
        // torque = I a, with I diagonal in the body's frame.
        const btMatrix3x3& basis = b->getWorldTransform().getBasis();
        // The transposed basis is the inverse rotation, taking the world vector into the body's
        // frame.
        btVector3 local = basis.transpose() * toBt(t);
        btVector3 inv = b->getInvInertiaDiagLocal();
        // Dividing by the inverse inertia multiplies by the inertia: inverse 0.5 and acceleration
        // 3 give torque 6. An inverse of 0 means the axis cannot turn, so it gets no torque
        // instead of a division by zero.
        for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
        b->applyTorque(basis * local);
        b->activate();
        return;
    }
    case ForceMode::Impulse:
        if (b) {
            b->applyTorqueImpulse(toBt(t));
            b->activate();
            // This path bypasses setAngularVelocity, so the stored copy is refreshed here.
            angularVelocity_ = toVec3(b->getAngularVelocity());
        }
        return;
    case ForceMode::VelocityChange: setAngularVelocity(angularVelocity() + t * freeRotationAxes(constraints_)); return;
    }
}

Vec3 Rigidbody::position() const {
    return transform().position();
}

Quat Rigidbody::rotation() const {
    return transform().rotation();
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = bulletBody(slot_);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    // Passing true forces activation; without it Bullet ignores the call for static and kinematic
    // objects.
    if (btRigidBody* b = bulletBody(slot_)) b->activate(true);
}

} // namespace spin
