#include "platform/physics/PairCache.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <functional>

namespace spin {

namespace {
// A pair keeps the places of its two list entries in the word Bullet leaves
// spare in every pair (it moves with the pair when the array is compacted).
void* packed(int link0, int link1) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(link0)) |
                                   (static_cast<std::uintptr_t>(static_cast<std::uint32_t>(link1)) << 32));
}
int first(const btBroadphasePair& p) {
    return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p.m_internalInfo1)));
}
int second(const btBroadphasePair& p) {
    return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p.m_internalInfo1) >> 32));
}
btCollisionObject* objectOf(const btBroadphaseProxy* proxy) {
    return static_cast<btCollisionObject*>(proxy->m_clientObject);
}
} // namespace

PairCache::PairCache() {
    links_.reserve(4096);
    freeLinks_.reserve(4096);
    scratch_.reserve(256);
}

// Every proxy of a collision world belongs to a collision object; its list head
// lives in the object's third user index (-1, Bullet's initial value: no pairs),
// which nothing else uses.
int PairCache::headOf(const btBroadphaseProxy* proxy) {
    return objectOf(proxy)->getUserIndex3();
}
void PairCache::setHead(const btBroadphaseProxy* proxy, int link) {
    objectOf(proxy)->setUserIndex3(link);
}

int PairCache::link(btBroadphaseProxy* owner, btBroadphaseProxy* other) {
    int at;
    if (!freeLinks_.empty()) {
        at = freeLinks_.back();
        freeLinks_.pop_back();
    } else {
        at = static_cast<int>(links_.size());
        links_.emplace_back();
    }
    const int head = headOf(owner);
    links_[static_cast<std::size_t>(at)] = Link{other, -1, head};
    if (head >= 0) links_[static_cast<std::size_t>(head)].prev = at;
    setHead(owner, at);
    return at;
}

void PairCache::unlink(const btBroadphaseProxy* owner, int at) {
    Link& l = links_[static_cast<std::size_t>(at)];
    if (l.prev >= 0)
        links_[static_cast<std::size_t>(l.prev)].next = l.next;
    else
        setHead(owner, l.next);
    if (l.next >= 0) links_[static_cast<std::size_t>(l.next)].prev = l.prev;
    l = Link{};
    freeLinks_.push_back(at);
}

void PairCache::forget(btBroadphasePair& pair) {
    unlink(pair.m_pProxy0, first(pair));
    unlink(pair.m_pProxy1, second(pair));
    pair.m_internalInfo1 = nullptr;
}

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (pair && getNumOverlappingPairs() > before) {
        const int l0 = link(pair->m_pProxy0, pair->m_pProxy1);
        const int l1 = link(pair->m_pProxy1, pair->m_pProxy0);
        pair->m_internalInfo1 = packed(l0, l1);
    }
    return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) {
    if (btBroadphasePair* pair = findPair(proxy0, proxy1)) forget(*pair);
    return btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    for (int at = headOf(proxy); at >= 0; at = links_[static_cast<std::size_t>(at)].next)
        if (btBroadphasePair* pair = findPair(proxy, links_[static_cast<std::size_t>(at)].other))
            cleanOverlappingPair(*pair, dispatcher);
}

// Bullet's own removal walks the pair array from the front and takes out each
// pair of the proxy it meets; the last pair then moves into the gap and is
// looked at next. The same order here, from the proxy's list: its pairs' places
// in ascending order, and a pair of the proxy that moves into a gap is taken
// next from there.
void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    scratch_.clear();
    const btBroadphasePair* base = getOverlappingPairArrayPtr();
    for (int at = headOf(proxy); at >= 0; at = links_[static_cast<std::size_t>(at)].next)
        if (const btBroadphasePair* pair = findPair(proxy, links_[static_cast<std::size_t>(at)].other))
            scratch_.push_back(static_cast<int>(pair - base));
    // Largest first; the smallest is taken from the back, the largest dropped at `top`.
    std::sort(scratch_.begin(), scratch_.end(), std::greater<>());
    std::size_t top = 0;
    while (top < scratch_.size()) {
        const int i = scratch_.back();
        scratch_.pop_back();
        const int last = getNumOverlappingPairs() - 1;
        btBroadphasePair& pair = getOverlappingPairArrayPtr()[i];
        removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
        // The last pair now sits at i; if it is one of ours, it is the next one taken.
        if (last != i && top < scratch_.size() && scratch_[top] == last) {
            ++top;
            scratch_.push_back(i);
        }
    }
}

int PairCache::pairsOf(const btBroadphaseProxy* proxy) const {
    int n = 0;
    for (int at = headOf(proxy); at >= 0; at = links_[static_cast<std::size_t>(at)].next) ++n;
    return n;
}

} // namespace spin
