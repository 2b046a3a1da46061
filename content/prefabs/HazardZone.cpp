/*
 * Turns a hazard's own box into an axis-aligned world box by transforming its eight corners, then
 * stretches that along x over the slide targets.
 */
#include "content/prefabs/HazardZone.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace spin {

void HazardZone::worldBox(Vec3& min, Vec3& max) const {
    const Transform& t = transform();
    // Starts inside out, so that the first corner replaces both bounds.
    min = Vec3(1e9f);
    max = Vec3(-1e9f);
    const Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        const Vec3 w = t.transformPoint(corner);
        min = glm::min(min, w);
        max = glm::max(max, w);
    }
    for (float x : worldXTargets) {
        min.x = std::min(min.x, x - reach);
        max.x = std::max(max.x, x + reach);
    }
}

} // namespace spin
