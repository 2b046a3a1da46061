/*
 * Hands its own object to the terrain pool on contact, and does nothing when no pool is found.
 */
#include "track/CoinPickup.h"

#include "platform/core/GameObject.h"
#include "track/TerrainObjectPool.h"

namespace spin {

void CoinPickup::onTriggerEnter(Collider&) {
    if (auto* pool = GameObject::findObjectOfType<TerrainObjectPool>()) pool->remove(&gameObject());
}

} // namespace spin
