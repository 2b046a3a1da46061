#pragma once
// Small scenes for the track hazards: a trigger volume with a given tag, a
// kinematic visitor (the top, or anything else) moved into and out of it by
// code, and frame stepping at 60 frames per second.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace spin::tracktest {

constexpr float frame = 1.0f / 60.0f;
// Where visitors wait when they are not in a volume.
const Vec3 away{0, 0, -500};

// A 10-unit trigger box at `at`, tagged `tag`.
inline GameObject* volume(const char* tag, Vec3 at = Vec3(0)) {
    GameObject* v = GameObject::create(std::string("Volume ") + tag);
    v->tag = tag;
    v->transform().setPosition(at);
    auto* box = v->addComponent<BoxCollider>();
    box->setIsTrigger(true);
    box->setSize(Vec3(10));
    return v;
}

// A kinematic sphere tagged `tag`, waiting away from every volume.
inline GameObject* visitor(const char* tag = "Player") {
    GameObject* g = GameObject::create(std::string("Visitor ") + tag);
    g->tag = tag;
    g->transform().setPosition(away);
    g->addComponent<Rigidbody>()->setIsKinematic(true);
    g->addComponent<SphereCollider>()->setRadius(1.0f);
    return g;
}

// Runs frames until at least one physics step has seen the change.
inline void settle() {
    Engine::runFrames(3, frame);
}

// Moves the visitor into the volume (one entry) and lets physics see it.
inline void enter(GameObject* who, const GameObject* where) {
    who->transform().setPosition(where->transform().position());
    settle();
}

inline void leave(GameObject* who) {
    who->transform().setPosition(away);
    settle();
}

inline void runSeconds(float s) {
    Engine::runGameSeconds(s, frame);
}

// World Euler angle about one axis, in -180..180.
inline float angleZ(const Transform& t) {
    return math::wrap180(t.eulerAngles().z);
}
inline float angleX(const Transform& t) {
    return math::wrap180(t.eulerAngles().x);
}
inline float angleY(const Transform& t) {
    return math::wrap180(t.eulerAngles().y);
}
// Angle in degrees between a transform's world rotation and Euler angles.
inline float offBy(const Transform& t, Vec3 euler) {
    return math::angle(t.rotation(), math::euler(euler));
}

} // namespace spin::tracktest
