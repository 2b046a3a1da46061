/*
 * Ties a collider's life and edits to the physics world: enabling registers it, disabling or
 * destruction takes it out, and setters report real changes through shapeChanged, which does
 * nothing while slot_ is negative.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace spin {

Collider::~Collider() {
    if (slot_ >= 0 && PhysicsWorld::alive()) PhysicsWorld::get().removeCollider(*this);
}

void Collider::onEnable() {
    PhysicsWorld::get().addCollider(*this);
}

void Collider::onDisable() {
    PhysicsWorld::get().removeCollider(*this);
}

void Collider::setCenter(Vec3 c) {
    if (c == center_) return;
    center_ = c;
    shapeChanged();
}

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (slot_ >= 0) PhysicsWorld::get().colliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object; a body not in the world is passed over.
    for (Transform* t = &transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* rb = componentTypes::as<Rigidbody>(comp.get()); rb && rb->inWorld()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    Vec3 mn, mx;
    localBox(glm::abs(t.lossyScale()), mn, mx);
    Quat r = t.rotation();
    Vec3 center = t.transformPoint(center_) + r * ((mn + mx) * 0.5f);
    glm::mat3 m = glm::mat3_cast(r);
    // Absolute columns keep the rotated half size positive and enclosing: (1, 2, 3) turned 90
    // degrees about Z gives (2, 1, 3).
    for (int i = 0; i < 3; ++i) m[i] = glm::abs(m[i]);
    return {center, m * ((mx - mn) * 0.5f)};
}

} // namespace spin
