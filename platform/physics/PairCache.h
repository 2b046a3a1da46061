#pragma once
// Internal to platform/physics: Bullet's hashed pair cache, with each proxy's
// own pairs listed, so that taking an object out of the world costs what the
// object has in pairs rather than a walk over every pair of the world.
//
// Bullet's cache finds the pairs of a proxy it removes by walking all of them,
// twice (once to clean them, once to remove them): removing n objects from a
// world of n pairs costs n squared, and a level that switches off thousands of
// objects at once (the home view hides the race) takes minutes. Here every pair
// is also linked into a list of each of its two proxies. The pairs themselves,
// their order in the array and the order in which a removal takes them out are
// Bullet's own, so steps come out exactly as before.
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace spin {

class PairCache : public btHashedOverlappingPairCache {
public:
    PairCache();

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    // The number of pairs listed for `proxy` (for tests).
    int pairsOf(const btBroadphaseProxy* proxy) const;

private:
    // One entry of a proxy's list: the other proxy of the pair.
    struct Link {
        btBroadphaseProxy* other = nullptr;
        int prev = -1;
        int next = -1;
    };

    static int headOf(const btBroadphaseProxy* proxy);
    static void setHead(const btBroadphaseProxy* proxy, int link);
    int link(btBroadphaseProxy* owner, btBroadphaseProxy* other);
    void unlink(const btBroadphaseProxy* owner, int at);
    void forget(btBroadphasePair& pair);

    std::vector<Link> links_;
    std::vector<int> freeLinks_;
    std::vector<int> scratch_; // pair indices of one removal
};

} // namespace spin
