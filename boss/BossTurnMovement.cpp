/*
 * Takes the boss through a sideways turn and ends the forward run that goes with it. update polls
 * two requests: OffTimeFlag starts the timer that stops BossMovement, and the volume's
 * isTurnColliderFlag starts turnMove, which ends in resetTilt. The two routines run side by side,
 * and neither waits for the other.
 */
#include "boss/BossTurnMovement.h"

#include "boss/BossMovement.h"
#include "boss/TurnIfTriggered.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace spin {

void BossTurnMovement::start() {
    speed = moveSpeed * responseVelocityMax;
    // The sign is flipped once, so GoLeft has to be set before start; turnMove and resetTilt then
    // share the same angle, 25 instead of -25.
    if (GoLeft) bossMoveToRot = -bossMoveToRot;
    OffTimeFlag = false;
}

void BossTurnMovement::update() {
    actualCurrSpeed = minVelocity + speed;
    // Nothing is moved here: turnMove reads currSpeed to size its slide, about 0.78 in a 1/60 s
    // frame at the defaults.
    currSpeed = actualCurrSpeed * Time::deltaTime * 100.0f / 1.66f;
    if (OffTimeFlag) {
        OffTimeFlag = false;
        startRoutine(stopRun());
    }
    TurnIfTriggered* volume = TurnIfTriggered::instance.get();
    if (volume && volume->isTurnColliderFlag) {
        volume->isTurnColliderFlag = false;
        if (GoLeft && !GoRight) startRoutine(turnMove(-1, 1.0f, turnDelay));
        if (GoRight && !GoLeft) startRoutine(turnMove(1, 0.5f, turnDelay));
    }
}

Routine BossTurnMovement::stopRun() {
    co_await waitSeconds(1.5f);
    if (BossMovement::instance) BossMovement::instance->isStartMovement = false;
}

Routine BossTurnMovement::turnMove(float direction, float durationFactor, float delay) {
    // Taken before the wait: with a 0.15 s delay and EndTimeXPos 1 the slide lasts 0.85 s, and f
    // starts near 0.15 to the left or 0.3 to the right.
    const float s = Time::time;
    co_await waitSeconds(delay);
    const Quat tilt = math::euler(0, 0, bossMoveToRot);
    while (Time::time < s + EndTimeXPos) {
        if (bossObject) {
            const Vec3 p = bossObject->position();
            const Vec3 target(p.x + direction * currSpeed / 1.2f, p.y, p.z + currSpeed / 10.0f);
            const float f = (Time::time - s) / (EndTimeXPos * durationFactor);
            bossObject->setPosition(math::lerp(p, target, f));
            if (bossChildObj) bossChildObj->setLocalRotation(math::lerp(math::identity(), tilt, f));
        }
        co_await nextFrame();
    }
    co_await resetTilt();
}

Routine BossTurnMovement::resetTilt() {
    const float s = Time::time;
    const float length = EndTimeXPos * 0.25f;
    const Quat from = math::euler(0, 0, bossMoveToRot);
    while (Time::time < s + length) {
        if (bossChildObj) bossChildObj->setLocalRotation(math::lerp(from, math::identity(), (Time::time - s) / length));
        co_await nextFrame();
    }
    if (bossChildObj) bossChildObj->setLocalRotation(math::identity());
    // Both instances may be gone by now; the multiplier goes back only when both exist.
    if (BossMovement::instance && TurnIfTriggered::instance)
        BossMovement::instance->speedMultiplier = TurnIfTriggered::instance->oldSpeedMultiplier;
}

void BossTurnMovement::onDestroy() {
    if (instance.get() == this) instance.reset();
}

} // namespace spin
