/*
 * Starts one timed blend of its own position, holding x and z as read at start.
 */
#include "track/HorrorTreeEffect.h"

#include "platform/core/Transform.h"
#include "track/Blends.h"

namespace spin {

void HorrorTreeEffect::start() {
    const Vec3 p = transform().position();
    startRoutine(blendPositionOver(Ref<Transform>(&transform()), Vec3(p.x, yRange, p.z), endTime));
}

} // namespace spin
