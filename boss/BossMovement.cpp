/*
 * Moves the boss along +z while isStartMovement is set; speed is worked out once in start, so
 * another component changes a run under way by writing speed itself.
 */
#include "boss/BossMovement.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace spin {

void BossMovement::start() {
    isStartMovement = false;
    speed = speedMultiplier * responseVelocityMax;
}

void BossMovement::update() {
    if (!isStartMovement) return;
    actualCurrSpeed = minVelocity + speed;
    currSpeed = actualCurrSpeed * Time::deltaTime * 100.0f / 1.66f;
    transform().setPosition(transform().position() + Vec3(0, 0, currSpeed));
}

void BossMovement::onDestroy() {
    if (instance.get() == this) instance.reset();
}

} // namespace spin
