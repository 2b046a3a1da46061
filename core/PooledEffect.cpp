/*
 * Hides itself from its own update() once game time reaches the deadline that show() sets.
 */
#include "core/PooledEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace spin {

void PooledEffect::show(Vec3 at, float seconds) {
    // Switched off first so that switching on below is a real change.
    gameObject().setActive(false);
    transform().setPosition(at);
    hideAt_ = Time::time + seconds;
    gameObject().setActive(true);
}

bool PooledEffect::showing() const {
    return gameObject().activeSelf();
}

void PooledEffect::update() {
    if (Time::time >= hideAt_) gameObject().setActive(false);
}

} // namespace spin
