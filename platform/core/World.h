#pragma once
// Owner of every scene object, the root list in creation order, and the
// deferred and delayed destroy queues.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"

namespace spin {

class GameObject;
class Component;

class World {
public:
    // Roots in creation order (sibling order at the top level).
    static const std::vector<GameObject*>& roots();
    static std::size_t objectCount();
    // Objects made since start-up (never reset): a change means something new may be in the scene.
    static std::uint64_t objectsMade();

    // Visits every object depth-first over the roots; fn returns false to stop.
    template <class F>
    static void visitAll(bool includeInactive, F&& fn);

    // Destroy at the end of this frame (or after `delay` seconds of game time).
    static void destroy(GameObject* obj, float delay = 0);
    static void destroy(Component* c, float delay = 0);
    // Marks a root object (or the root of obj) to survive scene loads.
    static void keepOnLoad(GameObject* obj);

    // Runs the destroys that are due; called by the frame loop at its end.
    static void flushDestroys(double gameTime);
    // Destroys every object not kept across loads, at once (scene change).
    static void destroySceneObjects();
    // Destroys everything at once, kept objects included (tests, shutdown).
    static void destroyAll();

private:
    friend class GameObject;
    friend class Transform;
    static void add(std::unique_ptr<GameObject> obj);
    static void addRoot(GameObject* obj);
    static void removeRoot(GameObject* obj);
    static int rootIndex(const GameObject* obj);
    static void destroyNow(GameObject* obj);
    static void destroyNow(Component* c);
    static void retire(Component* c, std::vector<Component*>& dying);
    static void collectSubtree(GameObject* obj, std::vector<GameObject*>& out);
};

// Shorthands used by game code.
inline void destroy(GameObject* obj, float delay = 0) {
    World::destroy(obj, delay);
}
inline void destroy(Component* c, float delay = 0) {
    World::destroy(c, delay);
}
inline void keepOnLoad(GameObject* obj) {
    World::keepOnLoad(obj);
}

} // namespace spin

#include "platform/core/GameObject.h"

namespace spin {
template <class F>
void World::visitAll(bool includeInactive, F&& fn) {
    const auto& r = roots();
    for (std::size_t i = 0; i < r.size(); ++i)
        if (!r[i]->visit(includeInactive, fn)) return;
}
} // namespace spin
