#include "platform/physics/ContactEvents.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace spin {
namespace {
// Pair key: lower slot, higher slot, trigger bit. Sorting by it groups a pair's points.
std::uint64_t pairKey(int a, int b, bool trigger) {
    return (static_cast<std::uint64_t>(a) << 33) | (static_cast<std::uint64_t>(b) << 1) | (trigger ? 1u : 0u);
}
int lowerSlot(std::uint64_t key) { return static_cast<int>(key >> 33); }
int higherSlot(std::uint64_t key) { return static_cast<int>((key >> 1) & 0xFFFFFFFFu); }
bool isTrigger(std::uint64_t key) { return key & 1u; }

Rigidbody* bodyComponent(PhysicsWorld& w, int collider) {
    int b = w.colliderSlot(collider).body;
    return b >= 0 ? w.bodySlot(b).rb : nullptr;
}
} // namespace

void ContactEvents::clear() {
    points_.clear();
    fragments_.clear();
    sorted_.clear();
    lastKeys_.clear();
    order_.clear();
    current_.clear();
    previous_.clear();
    scratch_.clear();
}

bool ContactEvents::live(PhysicsWorld& w, int slot, std::uint32_t gen) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= w.colliderSlotCount()) return false;
    const ColliderSlot& s = w.colliderSlot(slot);
    return s.collider && s.generation == gen;
}

void ContactEvents::run(PhysicsWorld& w) {
    gather(w);
    group(w);
    // Both lists are sorted by key: one merge walk finds what began, stayed and ended.
    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
            dispatchPair(w, previous_[i++], Phase::Exit);
        } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
            dispatchPair(w, current_[j++], Phase::Enter);
        } else {
            const Pair& was = previous_[i++];
            Pair& now = current_[j++];
            // Same slots but another collider in one of them: the old pair died silently.
            if (was.genA == now.genA && was.genB == now.genB)
                stay(w, was, now);
            else
                dispatchPair(w, now, Phase::Enter);
        }
    }
    previous_.swap(current_);
}

// Counts the point just added (withPoint) into the fragment of `key`, or opens one.
inline void ContactEvents::addFragment(std::uint64_t key, bool withPoint) {
    const auto end = static_cast<std::uint32_t>(points_.size());
    const std::uint32_t added = withPoint ? 1 : 0;
    if (!fragments_.empty() && fragments_.back().key == key && fragments_.back().first + fragments_.back().count + added == end)
        fragments_.back().count += added;
    else
        fragments_.push_back({key, end - added, added});
}

// Every manifold point with its collider pair. A manifold joins two Bullet
// objects; only a body made of several colliders needs the child index Bullet
// stores in each point to tell its colliders apart. Trigger pairs carry no
// points (their callbacks take none), so a trigger pair costs one fragment
// however many points Bullet keeps for it.
void ContactEvents::gather(PhysicsWorld& w) {
    points_.clear();
    fragments_.clear();
    btDispatcher& dispatcher = *w.bullet().getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& man = *dispatcher.getManifoldByIndexInternal(m);
        const int count = man.getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = man.getBody0();
        const btCollisionObject* o1 = man.getBody1();
        const bool split = w.isCompound(o0) || w.isCompound(o1);
        int a = -1, b = -1;
        std::uint64_t key = 0;
        bool swapped = false, trigger = false;
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = man.getContactPoint(k);
            if (k == 0 || split) {
                a = w.colliderOf(o0, split ? pt.m_index0 : -1);
                b = w.colliderOf(o1, split ? pt.m_index1 : -1);
                if (a < 0 || b < 0 || a == b) {
                    if (!split) break; // the same two colliders for every point
                    continue;
                }
                swapped = a > b;
                if (swapped) std::swap(a, b);
                trigger = w.colliderSlot(a).trigger || w.colliderSlot(b).trigger;
                key = pairKey(a, b, trigger);
            }
            if (trigger) {
                addFragment(key, false);
                if (!split) break;
                continue;
            }
            btVector3 normal = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB; // Bullet's points from 1 to 0
            points_.push_back({toVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), toVec3(normal),
                               pt.getDistance()});
            addFragment(key, true);
        }
    }
    // By pair, then in discovery order: deterministic for a given world.
    const std::size_t n = fragments_.size();
    bool same = n == lastKeys_.size();
    for (std::size_t i = 0; same && i < n; ++i) same = fragments_[i].key == lastKeys_[i];
    if (!same) {
        lastKeys_.resize(n);
        order_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            lastKeys_[i] = fragments_[i].key;
            order_[i] = static_cast<std::uint32_t>(i);
        }
        std::sort(order_.begin(), order_.end(), [&](std::uint32_t x, std::uint32_t y) {
            const std::uint64_t kx = fragments_[x].key, ky = fragments_[y].key;
            return kx != ky ? kx < ky : x < y;
        });
    }
    sorted_.resize(n);
    for (std::size_t i = 0; i < n; ++i) sorted_[i] = fragments_[order_[i]];
    fragments_.swap(sorted_);
}

void ContactEvents::group(PhysicsWorld& w) {
    current_.clear();
    for (std::size_t i = 0; i < fragments_.size();) {
        std::size_t j = i + 1;
        while (j < fragments_.size() && fragments_[j].key == fragments_[i].key) ++j;
        std::uint64_t key = fragments_[i].key;
        const ColliderSlot& a = w.colliderSlot(lowerSlot(key));
        const ColliderSlot& b = w.colliderSlot(higherSlot(key));
        current_.push_back({key, a.generation, b.generation, static_cast<std::uint32_t>(i),
                            static_cast<std::uint32_t>(j - i), a.body, b.body, NotQuiet});
        i = j;
    }
}

void ContactEvents::stay(PhysicsWorld& w, const Pair& was, Pair& now) {
    // Read for each pair: a callback of an earlier pair may have attached a listener.
    const std::uint64_t attached = Engine::componentsAttached();
    if (was.quietAt == attached && was.bodyA == now.bodyA && was.bodyB == now.bodyB) {
        now.quietAt = attached;
        return;
    }
    now.quietAt = dispatchPair(w, now, Phase::Stay) ? NotQuiet : attached;
}

bool ContactEvents::dispatchPair(PhysicsWorld& w, const Pair& p, Phase phase) {
    int a = lowerSlot(p.key), b = higherSlot(p.key);
    auto bothLive = [&] { return live(w, a, p.genA) && live(w, b, p.genB); };
    if (!bothLive()) return true; // a collider left the world: its pairs end without a call
    const bool heardA = deliver(w, a, b, p, phase, false);
    if (!bothLive()) return true;
    const bool heardB = deliver(w, b, a, p, phase, true);
    return heardA || heardB;
}

// Calls the components of `self`'s object and of its body's object (once each).
bool ContactEvents::deliver(PhysicsWorld& w, int self, int other, const Pair& p, Phase phase, bool flip) {
    Collider* me = w.colliderSlot(self).collider;
    Collider* them = w.colliderSlot(other).collider;
    const std::uint32_t myGen = w.colliderSlot(self).generation;
    const std::uint32_t theirGen = w.colliderSlot(other).generation;
    const bool trigger = isTrigger(p.key);

    Collision collision;
    if (!trigger) {
        Rigidbody* theirBody = bodyComponent(w, other);
        collision.collider = them;
        collision.rigidbody = theirBody;
        collision.gameObject = &them->gameObject();
        collision.transform = &them->transform();
        btVector3 rel = w.pairVelocity(w.colliderSlot(other).body) - w.pairVelocity(w.colliderSlot(self).body);
        collision.relativeVelocity = toVec3(rel);
        scratch_.clear();
        if (phase != Phase::Exit)
            for (std::uint32_t f = p.firstFragment; f < p.firstFragment + p.fragments; ++f)
                for (std::uint32_t k = fragments_[f].first; k < fragments_[f].first + fragments_[f].count; ++k) {
                    const Point& pt = points_[k];
                    scratch_.push_back({pt.position, flip ? -pt.normal : pt.normal, pt.distance, me, them});
                }
        collision.contacts = scratch_;
    }

    GameObject* own = &me->gameObject();
    Rigidbody* myBody = bodyComponent(w, self);
    GameObject* bodyObject = myBody ? &myBody->gameObject() : nullptr;
    GameObject* recipients[2] = {own, bodyObject != own ? bodyObject : nullptr};
    bool heard = false;
    for (GameObject* g : recipients) {
        if (!g) continue;
        const auto& comps = g->components();
        const std::size_t n = comps.size(); // components added by a callback wait for the next event
        for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->isDestroying()) continue;
            // Stays come every step: components that showed they ignore them are passed over.
            if (phase == Phase::Stay && (c->skip_ & (trigger ? Component::SkipTriggerStay : Component::SkipCollisionStay)))
                continue;
            heard = true;
            if (trigger) {
                switch (phase) {
                case Phase::Enter: c->onTriggerEnter(*them); break;
                case Phase::Stay: c->onTriggerStay(*them); break;
                case Phase::Exit: c->onTriggerExit(*them); break;
                }
            } else {
                switch (phase) {
                case Phase::Enter: c->onCollisionEnter(collision); break;
                case Phase::Stay: c->onCollisionStay(collision); break;
                case Phase::Exit: c->onCollisionExit(collision); break;
                }
            }
            if (!live(w, self, myGen) || !live(w, other, theirGen)) return true;
        }
    }
    return heard;
}

} // namespace spin
