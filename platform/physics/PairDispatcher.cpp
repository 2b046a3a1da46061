#include "platform/physics/PairDispatcher.h"

namespace spin {

void PairDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                               btDispatcher* dispatcher) {
    // Bullet sorts the pairs first in this mode; leave that to its own walk.
    if (info.m_deterministicOverlappingPairs) {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
        return;
    }
    // Bullet's pair callback never asks for a pair to be removed, so a plain
    // walk in array order visits what its walk would.
    btBroadphasePair* pairs = pairCache->getOverlappingPairArrayPtr();
    const int count = pairCache->getNumOverlappingPairs();
    btNearCallback nearCallback = getNearCallback();
    for (int i = 0; i < count; ++i) {
        btBroadphasePair& pair = pairs[i];
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!a->isActive() && !b->isActive()) continue; // needsCollision turns these away
        nearCallback(pair, *this, info);
    }
}

} // namespace spin
