#pragma once
// Small scenes for the physics suites: bodies and boxes in one line each, an
// instrumented component that records every callback, and a fixed-step runner.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace spin::test {

// One frame of exactly one physics step (0.02 s).
inline void steps(int n = 1) {
    Engine::runFrames(n, 0.02f);
}

// Records the callbacks it receives, with the frame they came in.
class Recorder : public Component {
public:
    struct Event {
        std::string kind; // "enter", "stay", "exit", "tenter", "tstay", "texit"
        long frame;
        Collider* other;
        std::vector<ContactPoint> contacts;
        Vec3 relativeVelocity{0};
        Rigidbody* otherBody = nullptr;
    };
    std::vector<Event> events;

    int count(const std::string& kind) const {
        int n = 0;
        for (auto& e : events) n += e.kind == kind;
        return n;
    }
    const Event* first(const std::string& kind) const {
        for (auto& e : events)
            if (e.kind == kind) return &e;
        return nullptr;
    }
    // Frames in which `kind` arrived, in order.
    std::vector<long> frames(const std::string& kind) const {
        std::vector<long> out;
        for (auto& e : events)
            if (e.kind == kind) out.push_back(e.frame);
        return out;
    }

    void onCollisionEnter(const Collision& c) override { add("enter", c); }
    void onCollisionStay(const Collision& c) override { add("stay", c); }
    void onCollisionExit(const Collision& c) override { add("exit", c); }
    void onTriggerEnter(Collider& o) override { events.push_back({"tenter", Time::frameCount, &o, {}}); }
    void onTriggerStay(Collider& o) override { events.push_back({"tstay", Time::frameCount, &o, {}}); }
    void onTriggerExit(Collider& o) override { events.push_back({"texit", Time::frameCount, &o, {}}); }

private:
    void add(const char* kind, const Collision& c) {
        events.push_back({kind,
                          Time::frameCount,
                          c.collider,
                          {c.contacts.begin(), c.contacts.end()},
                          c.relativeVelocity,
                          c.rigidbody});
    }
};

inline GameObject* object(const std::string& name, Vec3 position, Transform* parent = nullptr) {
    GameObject* g = GameObject::create(name, parent);
    g->transform().setPosition(position);
    return g;
}

inline BoxCollider* box(GameObject* g, Vec3 size, bool trigger = false) {
    auto* b = g->addComponent<BoxCollider>();
    b->setSize(size);
    b->setIsTrigger(trigger);
    return b;
}

inline SphereCollider* sphere(GameObject* g, float radius, bool trigger = false) {
    auto* s = g->addComponent<SphereCollider>();
    s->setRadius(radius);
    s->setIsTrigger(trigger);
    return s;
}

// A dynamic sphere body of the given radius and mass.
inline Rigidbody* ball(GameObject* g, float radius, float mass = 1.0f) {
    sphere(g, radius);
    auto* rb = g->addComponent<Rigidbody>();
    rb->setMass(mass);
    return rb;
}

} // namespace spin::test
