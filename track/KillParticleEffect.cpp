/*
 * Schedules the object's removal once, on waking, so later changes to timeToKill have no effect.
 */
#include "track/KillParticleEffect.h"

#include "platform/core/World.h"

namespace spin {

void KillParticleEffect::awake() {
    destroy(&gameObject(), static_cast<float>(timeToKill));
}

} // namespace spin
