#include "track/SetSpawner.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace spin {

void SetSpawner::start() {
    curZ = -spawnDist;
    oldSpawnPoint = Vec3(0, 0, -spawnDist);
    const int n = static_cast<int>(roads.size());
    if (n == 0) {
        if (noOfRoadsRequired > 0) Log::error("SetSpawner on " + gameObject().name + ": no road templates");
        return;
    }
    for (int k = 0; k < noOfRoadsRequired; ++k) {
        // The top of the range is left out, so the last template is laid
        // only when it is the only one (kept as the levels were made with it).
        const int index = n == 1 ? 0 : Random::range(0, n - 1);
        GameObject* road = instantiate(roads[static_cast<std::size_t>(index)], oldSpawnPoint + Vec3(0, 0, spawnDist),
                                       math::identity(), RoadParent.get());
        if (road) oldSpawnPoint = road->transform().position();
    }
}

} // namespace spin
