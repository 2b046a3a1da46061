/*
 * Puts one copy of the template at each valid spawn point and parents it there; without a template
 * nothing is spawned.
 */
#include "track/collectableSpawner.h"

namespace spin {

void collectableSpawner::start() {
    if (!scoreCircleTemplate) return;
    for (auto& point : spawnPoint)
        if (Transform* p = point.get()) {
            GameObject* circle = instantiate(scoreCircleTemplate, p->position(), math::identity());
            if (circle) circle->transform().setParent(p, true);
        }
}

} // namespace spin
