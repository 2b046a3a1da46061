/*
 * Removes a pooled object by pointer identity; one matching entry goes, and the rest keep their
 * order.
 */
#include "track/TerrainObjectPool.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace spin {

bool TerrainObjectPool::remove(const GameObject* obj) {
    auto it = std::find_if(objects.begin(), objects.end(), [obj](const Ref<GameObject>& r) { return r.get() == obj; });
    if (it == objects.end()) return false;
    objects.erase(it);
    return true;
}

} // namespace spin
