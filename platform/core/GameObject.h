#pragma once
// A scene object: name, tag, layer, active flag, a transform and an ordered
// list of components. Objects are owned by the world; everyone else holds Ref.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace spin {

class GameObject : public Object {
public:
    // Creates an active object at the origin, under `parent` or at the root.
    static GameObject* create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs awake (first time) and onEnable; deactivating runs
    // onDisable and stops routines, through the whole subtree.
    void setActive(bool active);
    bool compareTag(std::string_view t) const { return tag == t; }
    bool isDestroying() const { return destroying_; }

    // Adds a component. Outside a construction scope awake/onEnable run at once;
    // inside one (a prefab or scene being built) they run when the scope closes.
    template <class T, class... A>
    T* addComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        c->typeId_ = componentTypes::idOf<T>();
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->isDestroying())
                if (auto* t = componentTypes::as<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->isDestroying())
                if (auto* t = componentTypes::as<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first from this object, in hierarchy order; inactive objects are
    // skipped unless includeInactive.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        visit(includeInactive, [&](GameObject& g) {
            found = g.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        visit(includeInactive, [&](GameObject& g) {
            for (T* t : g.getComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object or the nearest ancestor holding a T.
    template <class T>
    T* getComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Visits this object and its descendants depth-first; fn returns false to stop.
    // Returns false if stopped.
    template <class F>
    bool visit(bool includeInactive, F&& fn) {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (destroying_) return true;
        if (!fn(*this)) return false;
        for (std::size_t i = 0; i < transform_.children().size(); ++i)
            if (!transform_.children()[i]->gameObject().visit(includeInactive, fn)) return false;
        return true;
    }

    // Finding across the world, depth-first in hierarchy order, active objects only.
    static GameObject* find(std::string_view name);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* findObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> findObjectsOfType(bool includeInactive = false);

private:
    friend class Transform;
    friend class World;
    friend class Engine;
    friend class Component;
    explicit GameObject(std::string name);

    void attach(std::unique_ptr<Component> c);
    void detachFromParentList();
    void attachToParentList();
    int rootIndex() const;
    void refreshActiveInHierarchy();
    void applyActiveChange(bool nowActive);

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool keepOnLoad_ = false;
    std::size_t worldIndex_ = 0;
};

} // namespace spin

#include "platform/core/World.h"

namespace spin {
template <class T>
T* GameObject::findObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World::visitAll(includeInactive, [&](GameObject& g) {
        found = g.getComponent<T>();
        return found == nullptr;
    });
    return found;
}
template <class T>
std::vector<T*> GameObject::findObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World::visitAll(includeInactive, [&](GameObject& g) {
        for (T* t : g.getComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}
} // namespace spin
