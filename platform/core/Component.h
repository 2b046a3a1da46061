#pragma once
// Base of every behaviour attached to a scene object. The engine calls the
// lifecycle methods (see Engine.h for the order); a component overrides only
// what it needs. A component whose update, fixedUpdate or lateUpdate is not
// overridden is dropped from that pass after its first call, so it costs nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace spin {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class RoutineState;
struct RoutineHandle;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    // Enabling or disabling runs onEnable/onDisable when the object is active.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    // True once destroy() was asked for this component or its object.
    bool isDestroying() const { return destroying_; }
    // The number of its concrete class (platform/core/ComponentTypes.h); 0 if it has none.
    std::uint32_t typeId() const { return typeId_; }

    // Lifecycle, in the order the engine calls them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() { skip_ |= SkipUpdate; }
    virtual void fixedUpdate() { skip_ |= SkipFixed; }
    virtual void lateUpdate() { skip_ |= SkipLate; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // The application is about to quit (Engine::quit), before anything is destroyed.
    virtual void onApplicationQuit() {}
    // Its object was moved under another parent.
    virtual void onParentChanged() {}

    // Physics callbacks (see platform/physics). `other` is the collider of the other side.
    virtual void onCollisionEnter(const Collision& c) {}
    virtual void onCollisionStay(const Collision& c) { skip_ |= SkipCollisionStay; }
    virtual void onCollisionExit(const Collision& c) {}
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerStay(Collider& other) { skip_ |= SkipTriggerStay; }
    virtual void onTriggerExit(Collider& other) {}

    // Timed routines owned by this component: they run until done, until the
    // component is destroyed or its object deactivated, or until stopped.
    // Disabling the component does not stop them.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    // Runs fn after `delay` seconds of game time.
    RoutineHandle invoke(std::function<void()> fn, float delay);
    // Runs fn after `delay`, then every `period` seconds of game time.
    RoutineHandle invokeRepeating(std::function<void()> fn, float delay, float period);

    // Holds a subscription until this component is destroyed (it ends right
    // after onDestroy), for listeners whose lambdas reach this component.
    void keep(Subscription subscription) { kept_.push_back(std::move(subscription)); }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;
    friend struct RoutineOwnerAccess;
    friend class World;
    friend class ContactEvents;
    // Set by the base versions: a component that does not handle them is not called again.
    enum : unsigned { SkipUpdate = 1, SkipFixed = 2, SkipLate = 4, SkipCollisionStay = 8, SkipTriggerStay = 16 };

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false; // onEnable ran and onDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    unsigned skip_ = 0;
    std::uint32_t typeId_ = 0;
    RoutineState* routines_ = nullptr; // intrusive list of this component's routines
    std::vector<Subscription> kept_;
};

} // namespace spin
