#include "platform/core/World.h"

#include <algorithm>
#include <deque>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace spin {
namespace {
struct WorldState {
    std::vector<std::unique_ptr<GameObject>> objects; // owner of every object
    std::vector<GameObject*> roots;
    struct Pending {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };
    std::vector<Pending> pending; // due now or later, in request order
    std::vector<Pending> work;
    std::vector<Component*> dying;
    // Subtree lists kept for reuse so that destroying allocates nothing: one
    // for marking, and one per nesting level of destroyNow (an onDestroy may
    // end up in another).
    std::vector<GameObject*> marking;
    std::deque<std::vector<GameObject*>> subtrees; // a deque: growing keeps the lists in use in place
    std::size_t subtreeDepth = 0;
    WorldState() {
        objects.reserve(4096);
        roots.reserve(1024);
        pending.reserve(256);
        work.reserve(256);
        dying.reserve(256);
        marking.reserve(256);
        // A few nesting levels ready, each with room for a sizeable subtree.
        for (int level = 0; level < 4; ++level) subtrees.emplace_back().reserve(256);
    }
};
WorldState& state() {
    static WorldState s;
    return s;
}
double nowGameTime = 0;
std::uint64_t made = 0;
} // namespace

void World::collectSubtree(GameObject* obj, std::vector<GameObject*>& out) {
    out.push_back(obj);
    for (Transform* c : obj->transform().children()) collectSubtree(&c->gameObject(), out);
}

const std::vector<GameObject*>& World::roots() {
    return state().roots;
}
std::size_t World::objectCount() {
    return state().objects.size();
}

std::uint64_t World::objectsMade() {
    return made;
}

void World::add(std::unique_ptr<GameObject> obj) {
    auto& s = state();
    ++made;
    obj->worldIndex_ = s.objects.size();
    s.objects.push_back(std::move(obj));
}

void World::addRoot(GameObject* obj) {
    state().roots.push_back(obj);
}

// Searched from the back: scene teardown removes the newest roots first, so
// each removal is near the end and costs little.
void World::removeRoot(GameObject* obj) {
    auto& r = state().roots;
    auto it = std::find(r.rbegin(), r.rend(), obj);
    if (it != r.rend()) r.erase(std::next(it).base());
}

int World::rootIndex(const GameObject* obj) {
    auto& r = state().roots;
    return static_cast<int>(std::find(r.begin(), r.end(), obj) - r.begin());
}

void World::destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroying_) return;
    if (delay <= 0) {
        // Marked now so that finding skips it; removed at the end of the frame.
        std::vector<GameObject*>& subtree = state().marking;
        subtree.clear();
        collectSubtree(obj, subtree);
        for (GameObject* g : subtree) g->destroying_ = true;
        subtree.clear();
    }
    state().pending.push_back({obj, {}, nowGameTime + std::max(0.0f, delay)});
}

void World::destroy(Component* c, float delay) {
    if (!c || c->destroying_) return;
    if (delay <= 0) c->destroying_ = true;
    state().pending.push_back({{}, c, nowGameTime + std::max(0.0f, delay)});
}

void World::keepOnLoad(GameObject* obj) {
    if (!obj) return;
    Transform* root = obj->transform().root();
    root->gameObject().keepOnLoad_ = true;
}

// Ends the lifecycle of a component: onDisable, routines, onDestroy.
void World::retire(Component* c, std::vector<Component*>& dying) {
    c->destroying_ = true;
    Engine::deactivate(c);
    RoutineScheduler::stopAll(c);
    if (c->awoken_) c->onDestroy();
    c->kept_.clear();
    dying.push_back(c);
}

void World::destroyNow(Component* c) {
    auto& s = state();
    s.dying.clear();
    retire(c, s.dying);
    Engine::componentsDying(s.dying);
    GameObject& go = c->gameObject();
    auto& list = go.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::destroyNow(GameObject* obj) {
    auto& s = state();
    // Retire every component of the subtree first, then delete bottom-up.
    if (s.subtrees.size() <= s.subtreeDepth) s.subtrees.emplace_back();
    std::vector<GameObject*>& subtree = s.subtrees[s.subtreeDepth++];
    subtree.clear();
    collectSubtree(obj, subtree);
    for (GameObject* g : subtree) g->destroying_ = true;
    s.dying.clear();
    // Each component is listed once on its object and retired once here (one
    // added by an onDestroy is reached by the index), so no search of the dying
    // list is needed; that search made a big level's unload quadratic.
    for (GameObject* g : subtree)
        for (std::size_t i = 0; i < g->components_.size(); ++i) retire(g->components_[i].get(), s.dying);
    Engine::componentsDying(s.dying);
    // Detach the root of the subtree from its parent or the root list.
    obj->detachFromParentList();
    obj->transform_.parent_ = nullptr;
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        g->transform_.children_.clear();
        std::size_t idx = g->worldIndex_;
        auto& objs = s.objects;
        std::unique_ptr<GameObject> doomed = std::move(objs[idx]);
        if (idx + 1 != objs.size()) {
            objs[idx] = std::move(objs.back());
            objs[idx]->worldIndex_ = idx;
        }
        objs.pop_back();
        doomed.reset();
    }
    subtree.clear();
    --s.subtreeDepth;
}

void World::flushDestroys(double gameTime) {
    auto& s = state();
    nowGameTime = gameTime;
    // onDestroy may ask for more destroys; passes repeat until none is due.
    bool ranAny = true;
    while (ranAny && !s.pending.empty()) {
        ranAny = false;
        s.work.clear();
        s.work.swap(s.pending);
        for (auto& p : s.work) {
            if (p.due > gameTime + 1e-9) {
                s.pending.push_back(p);
                continue;
            }
            ranAny = true;
            if (GameObject* g = p.object.get())
                destroyNow(g);
            else if (Component* c = p.component.get())
                destroyNow(c);
        }
    }
    s.work.clear();
}

void World::destroySceneObjects() {
    auto& s = state();
    std::vector<GameObject*> doomed;
    for (GameObject* r : s.roots)
        if (!r->keepOnLoad_) doomed.push_back(r);
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) destroyNow(*it);
    std::erase_if(s.pending, [](const WorldState::Pending& p) { return !p.object && !p.component; });
}

void World::destroyAll() {
    auto& s = state();
    while (!s.roots.empty()) destroyNow(s.roots.back());
    s.pending.clear();
    nowGameTime = 0;
}

} // namespace spin
