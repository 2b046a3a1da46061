/*
 * Builds scene objects, hands them to the world and keeps their active state consistent down the
 * tree. An object's effective state is its own flag combined with its parent's cached effective
 * state, so a change is worked out at one object and then pushed through its subtree, waking or
 * stopping components on the way. Lookups by name or tag walk the world's active objects in
 * hierarchy order.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"

namespace spin {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> obj(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    World::add(std::move(obj));
    // Joins the roots even when a parent is given: with no parent yet, the root list is where
    // detachFromParentList looks for it.
    World::addRoot(raw);
    if (parent) raw->transform_.setParent(parent, false);
    return raw;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner and list entry are set before the engine hears of the component, since awake may run
    // inside that call.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    Engine::componentAttached(raw);
}

// Picks the list from the current parent_, so it must run before parent_ changes, and
// attachToParentList after.
void GameObject::detachFromParentList() {
    if (Transform* p = transform_.parent_) {
        auto& s = p->children_;
        s.erase(std::find(s.begin(), s.end(), &transform_));
    } else {
        World::removeRoot(this);
    }
}

void GameObject::attachToParentList() {
    if (Transform* p = transform_.parent_)
        p->children_.push_back(&transform_);
    else
        World::addRoot(this);
}

int GameObject::rootIndex() const {
    return World::rootIndex(this);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
    Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    // Activating a child of an inactive parent only records activeSelf_; its callbacks wait until
    // the parent's walk reaches it.
    if (now != activeInHierarchy_) applyActiveChange(now);
}

// Walks the subtree whose hierarchy state flips, in hierarchy order.
void GameObject::applyActiveChange(bool nowActive) {
    activeInHierarchy_ = nowActive;
    if (!destroying_) {
        // Index loops: callbacks may add components or children.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->isDestroying()) continue;
            if (nowActive) {
                // Components of a tree still being built wake when the build ends.
                if (c->awoken_ || !Engine::constructing()) Engine::activate(c);
            } else {
                Engine::deactivate(c);
                RoutineScheduler::stopAll(c);
            }
            // The nested call has already walked the subtree with the newer state; going on would
            // overwrite it with the stale one.
            if (activeInHierarchy_ != nowActive) return; // a callback flipped us back
        }
    }
    for (std::size_t i = 0; i < transform_.children_.size(); ++i) {
        GameObject& child = transform_.children_[i]->gameObject();
        bool childNow = nowActive && child.activeSelf_;
        // A child switched off by its own flag already matches, so its whole subtree is skipped.
        if (childNow != child.activeInHierarchy_) child.applyActiveChange(childNow);
    }
}

GameObject* GameObject::find(std::string_view n) {
    GameObject* found = nullptr;
    World::visitAll(false, [&](GameObject& g) {
        if (g.name == n) found = &g;
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::findWithTag(std::string_view t) {
    GameObject* found = nullptr;
    World::visitAll(false, [&](GameObject& g) {
        if (g.tag == t) found = &g;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    World::visitAll(false, [&](GameObject& g) {
        if (g.tag == t) out.push_back(&g);
        return true;
    });
    return out;
}

} // namespace spin
