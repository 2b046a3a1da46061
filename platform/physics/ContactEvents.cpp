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
int lowerSlot(std::uint64_t key) {
    return static_cast<int>(key >> 33);
}
int higherSlot(std::uint64_t key) {
    return static_cast<int>((key >> 1) & 0xFFFFFFFFu);
}
bool isTrigger(std::uint64_t key) {
    return key & 1u;
}

Rigidbody* bodyComponent(PhysicsWorld& w, int collider) {
    int b = w.colliderSlot(collider).body;
    return b >= 0 ? w.bodySlot(b).rb : nullptr;
}
} // namespace

// Room for far more than a level keeps touching, so the lists never grow
// mid-run; clear() keeps it.
void ContactEvents::Batch::reserve(std::size_t n) {
    points.reserve(2 * n);
    fragments.reserve(n);
    sorted.reserve(n);
    lastKeys.reserve(n);
    order.reserve(n);
    pairs.reserve(n);
}

ContactEvents::ContactEvents() {
    constexpr std::size_t room = 256;
    live_.reserve(room);
    resting_.reserve(room);
    for (auto* list : {&manifest_, &lastManifest_}) list->reserve(room);
    for (auto* list : {&liveBefore_, &restingBefore_, &current_, &previous_}) list->reserve(room);
    scratch_.reserve(64);
}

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
    liveBefore_.clear();
    restingBefore_.clear();
    restingChanged_ = false;
    restingQuietAt_ = NotQuiet;
    scratch_.clear();
}

bool ContactEvents::live(PhysicsWorld& w, int slot, std::uint32_t gen) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= w.colliderSlotCount()) return false;
    const ColliderSlot& s = w.colliderSlot(slot);
    return s.collider && s.generation == gen;
}

void ContactEvents::run(PhysicsWorld& w) {
    gather(w);
    if (restingChanged_)
        runAll(w);
    else
        runLive(w);
}

// Both lists are sorted by key: one merge walk finds what began, stayed and ended.
void ContactEvents::walk(PhysicsWorld& w, const std::vector<Pair>& before, std::vector<Pair>& after) {
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && before[i].key < after[j].key)) {
            dispatchPair(w, before[i++], Phase::Exit);
        } else if (i == before.size() || after[j].key < before[i].key) {
            dispatchPair(w, after[j++], Phase::Enter);
        } else {
            const Pair& was = before[i++];
            stayOrReenter(w, was, after[j++]);
        }
    }
}

// A key in both steps. Same slots but another collider in one of them means
// the old pair died silently and this is a new one.
void ContactEvents::stayOrReenter(PhysicsWorld& w, const Pair& was, Pair& now) {
    if (was.genA == now.genA && was.genB == now.genB)
        stay(w, was, now);
    else
        dispatchPair(w, now, Phase::Enter);
}

// The resting pairs changed: the whole of both steps is merged and walked,
// then this step's pairs are split into the two lists again.
void ContactEvents::runAll(PhysicsWorld& w) {
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    previous_.clear();
    std::merge(liveBefore_.begin(), liveBefore_.end(), restingBefore_.begin(), restingBefore_.end(),
               std::back_inserter(previous_), byKey);
    current_.clear();
    std::merge(live_.pairs.begin(), live_.pairs.end(), resting_.pairs.begin(), resting_.pairs.end(),
               std::back_inserter(current_), byKey);
    walk(w, previous_, current_);
    liveBefore_.clear();
    resting_.pairs.clear();
    for (const Pair& p : current_) (p.resting ? resting_.pairs : liveBefore_).push_back(p);
    noteRestingQuiet();
}

// The resting pairs are those of the last step, so they only stay. While
// every one of them is quiet their stays would all be skipped, and the walk
// leaves them out; once a callback attaches a component, the resting pairs
// after the current key join the walk, as their stays may now be heard.
void ContactEvents::runLive(PhysicsWorld& w) {
    constexpr std::uint64_t End = ~std::uint64_t{0};
    const std::vector<Pair>& before = liveBefore_;
    std::vector<Pair>& after = live_.pairs;
    std::vector<Pair>& rest = resting_.pairs;
    const std::uint64_t attached = Engine::componentsAttached();
    bool skipping = restingQuietAt_ == attached;
    std::size_t i = 0, j = 0, r = skipping ? rest.size() : 0;
    for (;;) {
        const std::uint64_t kb = i < before.size() ? before[i].key : End;
        const std::uint64_t ka = j < after.size() ? after[j].key : End;
        const std::uint64_t kr = r < rest.size() ? rest[r].key : End;
        std::uint64_t key;
        if (kr < kb && kr < ka) {
            key = kr;
            stay(w, rest[r], rest[r]);
            ++r;
        } else if (kb < ka) {
            key = kb;
            dispatchPair(w, before[i++], Phase::Exit);
        } else if (ka < kb) {
            key = ka;
            dispatchPair(w, after[j++], Phase::Enter);
        } else if (ka != End) {
            key = ka;
            const Pair& was = before[i++];
            stayOrReenter(w, was, after[j++]);
        } else {
            break;
        }
        if (skipping && Engine::componentsAttached() != attached) {
            skipping = false;
            r = static_cast<std::size_t>(std::upper_bound(rest.begin(), rest.end(), key,
                                                          [](std::uint64_t k, const Pair& p) { return k < p.key; }) -
                                         rest.begin());
        }
    }
    liveBefore_.swap(live_.pairs);
    if (!skipping) noteRestingQuiet();
}

// Records the count at which every resting pair was last found quiet, if they all were.
void ContactEvents::noteRestingQuiet() {
    const std::uint64_t attached = Engine::componentsAttached();
    const bool quiet =
        std::all_of(resting_.pairs.begin(), resting_.pairs.end(), [&](const Pair& p) { return p.quietAt == attached; });
    restingQuietAt_ = quiet ? attached : NotQuiet;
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
bool ContactEvents::resting(const btCollisionObject& o) {
    return !o.isActive() && o.isStaticOrKinematicObject();
}

// Every manifold point with its collider pair, in two batches: the manifolds
// with something awake, read each step, and the resting ones, read again only
// when their list changed.
void ContactEvents::gather(PhysicsWorld& w) {
    live_.clear();
    manifest_.clear();
    btDispatcher& dispatcher = *w.bullet().getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    btPersistentManifold* const* all = dispatcher.getInternalManifoldPointer();
    // The resting manifolds are checked against the last list as they come;
    // this step's list is written out only from the first difference on.
    std::size_t same = 0;
    bool changed = false;
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& man = *all[m];
        const int count = man.getNumContacts();
        if (count == 0) continue;
        if (!resting(*man.getBody0()) || !resting(*man.getBody1())) {
            read(w, man, live_);
            continue;
        }
        const Resting r{&man, man.getBody0(), man.getBody1(), count};
        if (!changed) {
            if (same < lastManifest_.size() && lastManifest_[same] == r) {
                ++same;
                continue;
            }
            changed = true;
            manifest_.assign(lastManifest_.begin(), lastManifest_.begin() + static_cast<std::ptrdiff_t>(same));
        }
        manifest_.push_back(r);
    }
    if (!changed && same != lastManifest_.size()) {
        changed = true;
        manifest_.assign(lastManifest_.begin(), lastManifest_.begin() + static_cast<std::ptrdiff_t>(same));
    }
    sortAndGroup(w, live_, false);
    restingChanged_ = changed;
    if (restingChanged_) {
        restingBefore_.swap(resting_.pairs); // the last step's, for the walk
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
        batch.points.push_back(
            {toVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), toVec3(normal), pt.getDistance()});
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
                for (std::uint32_t k = batch.fragments[f].first;
                     k < batch.fragments[f].first + batch.fragments[f].count; ++k) {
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
            if (phase == Phase::Stay &&
                (c->skip_ & (trigger ? Component::SkipTriggerStay : Component::SkipCollisionStay)))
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
