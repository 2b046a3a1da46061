#pragma once
// Internal to platform/physics: Bullet's collision dispatcher, with its walk
// over the broadphase pairs made cheap for pairs whose two objects sleep.
//
// A level holds many resting pairs (a still prop's trigger on the road, its
// crates on it) that stay in the pair cache for ever. Bullet's own walk calls
// a virtual callback, the near callback and a virtual needsCollision for each
// of them only to learn that both sides sleep and nothing is to be done. This
// dispatcher walks the same pairs in the same order, but tests that case
// inline and calls the near callback only for the others, so a step comes
// out bit for bit the same.
#include <btBulletCollisionCommon.h>

namespace spin {

class PairDispatcher : public btCollisionDispatcher {
public:
    explicit PairDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
};

} // namespace spin
