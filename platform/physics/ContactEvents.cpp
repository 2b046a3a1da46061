#include "platform/physics/ContactEvents.h"

#include <algorithm>
#include <iterator>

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

void ContactEvents::Batch::clear() {
    points.clear();
    fragments.clear();
    pairs.clear();
}

void ContactEvents::clear() {
    for (Batch* b : {&live_, &resting_}) {
        b->clear();
        b->sorted.clear();
        b->lastKeys.clear();
        b->order.clear();
    }
    manifest_.clear();
    lastManifest_.clear();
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
    // The two batches hold different pairs (a pair's manifolds all join the same two objects).
    current_.clear();
    std::merge(live_.pairs.begin(), live_.pairs.end(), resting_.pairs.begin(), resting_.pairs.end(),
               std::back_inserter(current_), [](const Pair& x, const Pair& y) { return x.key < y.key; });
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
void ContactEvents::addFragment(Batch& batch, std::uint64_t key, bool withPoint) {
    const auto end = static_cast<std::uint32_t>(batch.points.size());
    const std::uint32_t added = withPoint ? 1 : 0;
    std::vector<Fragment>& f = batch.fragments;
    if (!f.empty() && f.back().key == key && f.back().first + f.back().count + added == end)
        f.back().count += added;
    else
        f.push_back({key, end - added, added});
}

// Bullet leaves a manifold alone in a step where neither of its objects is
// awake; a static, kinematic or trigger object keeps its state through the
// step (only a dynamic body may fall asleep during it), so a manifold between
// two such sleepers reads the same as when it was last read.
bool ContactEvents::resting(const btCollisionObject& o) { return !o.isActive() && o.isStaticOrKinematicObject(); }

// Every manifold point with its collider pair, in two batches: the manifolds
// with something awake, read each step, and the resting ones, read again only
// when their list changed.
void ContactEvents::gather(PhysicsWorld& w) {
    live_.clear();
    manifest_.clear();
    btDispatcher& dispatcher = *w.bullet().getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& man = *dispatcher.getManifoldByIndexInternal(m);
        const int count = man.getNumContacts();
        if (count == 0) continue;
        if (resting(*man.getBody0()) && resting(*man.getBody1()))
            manifest_.push_back({&man, man.getBody0(), man.getBody1(), count});
        else
            read(w, man, live_);
    }
    sortAndGroup(w, live_, false);
    if (manifest_ != lastManifest_) {
        resting_.clear();
        for (const Resting& r : manifest_) read(w, *r.manifold, resting_);
        sortAndGroup(w, resting_, true);
        lastManifest_.swap(manifest_);
    }
}

// A manifold joins two Bullet objects; only a body made of several colliders
// needs the child index Bullet stores in each point to tell its colliders
// apart. Trigger pairs carry no points (their callbacks take none), so a
// trigger pair costs one fragment however many points Bullet keeps for it.
void ContactEvents::read(PhysicsWorld& w, const btPersistentManifold& man, Batch& batch) {
    const int count = man.getNumContacts();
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
            addFragment(batch, key, false);
            if (!split) break;
            continue;
        }
        btVector3 normal = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB; // Bullet's points from 1 to 0
        batch.points.push_back({toVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), toVec3(normal),
                                pt.getDistance()});
        addFragment(batch, key, true);
    }
}

// Fragments by pair, then in discovery order (deterministic for a given
// world), then one pair per run of equal keys.
void ContactEvents::sortAndGroup(PhysicsWorld& w, Batch& batch, bool isResting) {
    std::vector<Fragment>& f = batch.fragments;
    const std::size_t n = f.size();
    bool same = n == batch.lastKeys.size();
    for (std::size_t i = 0; same && i < n; ++i) same = f[i].key == batch.lastKeys[i];
    if (!same) {
        batch.lastKeys.resize(n);
        batch.order.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            batch.lastKeys[i] = f[i].key;
            batch.order[i] = static_cast<std::uint32_t>(i);
        }
        std::sort(batch.order.begin(), batch.order.end(), [&](std::uint32_t x, std::uint32_t y) {
            const std::uint64_t kx = f[x].key, ky = f[y].key;
            return kx != ky ? kx < ky : x < y;
        });
    }
    batch.sorted.resize(n);
    for (std::size_t i = 0; i < n; ++i) batch.sorted[i] = f[batch.order[i]];
    f.swap(batch.sorted);

    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && f[j].key == f[i].key) ++j;
        std::uint64_t key = f[i].key;
        const ColliderSlot& a = w.colliderSlot(lowerSlot(key));
        const ColliderSlot& b = w.colliderSlot(higherSlot(key));
        batch.pairs.push_back({key, a.generation, b.generation, static_cast<std::uint32_t>(i),
                               static_cast<std::uint32_t>(j - i), a.body, b.body, NotQuiet, isResting});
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
        const Batch& batch = p.resting ? resting_ : live_;
        if (phase != Phase::Exit)
            for (std::uint32_t f = p.firstFragment; f < p.firstFragment + p.fragments; ++f)
                for (std::uint32_t k = batch.fragments[f].first; k < batch.fragments[f].first + batch.fragments[f].count; ++k) {
                    const Point& pt = batch.points[k];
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
