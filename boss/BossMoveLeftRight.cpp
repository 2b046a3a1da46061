/*
 * Runs the boss forward while isStartMovement is set and turns a move request into one timed
 * sideways move. update() consumes the request and starts moveSide(), which hands over to
 * resetTilt(); that levels the body and finally ends the run. The forward run therefore continues
 * through both routines.
 */
#include "boss/BossMoveLeftRight.h"

#include "boss/BossFight.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace spin {

void BossMoveLeftRight::start() {
    speed = speedMultiplier * responseVelocityMax;
    if (GoLeft) oppMoveToRot = -oppMoveToRot;
    isStartMovement = false;
}

void BossMoveLeftRight::update() {
    // Run.
    if (isStartMovement) {
        actualCurrSpeed = minVelocity + speed;
        // With the default values, speed is 0.28125 and the sum 0.38125, which makes about 23
        // units a second.
        currSpeed = actualCurrSpeed * Time::deltaTime * 100.0f / 1.66f;
        transform().setPosition(transform().position() + Vec3(0, 0, currSpeed));
    }
    // Move request.
    if (isTurnColliderEnabled) {
        // Consumed even when GoLeft and GoRight are equal; such a request starts no move.
        isTurnColliderEnabled = false;
        if (GoLeft && !GoRight) startRoutine(moveSide(-1, 1.0f));
        if (GoRight && !GoLeft) startRoutine(moveSide(1, 0.5f));
    }
    // Band clamp, only while the boss lives: the fly-off leaves the band.
    const Vec3 p = transform().position();
    BossFight* fight = BossFight::instance.get();
    if ((p.x > restrictedX || p.x < -restrictedX) && fight && fight->count_Die > 0)
        transform().setPosition(Vec3(math::clamp(p.x, -restrictedX, restrictedX), p.y, p.z));
}

// The right move reaches its end at half time, so it overshoots the left
// one's reach; the two are deliberately unequal.
Routine BossMoveLeftRight::moveSide(float direction, float durationFactor) {
    const float s = Time::time;
    const Quat tilt = math::euler(0, 0, direction < 0 ? -oppMoveToRot : oppMoveToRot);
    while (Time::time < s + EndTimeXPos) {
        const Vec3 p = transform().position();
        const Vec3 target(p.x + direction * moveX, p.y, p.z + moveZ);
        // The target is taken anew from the current position, so f scales each frame's step rather
        // than the progress along a fixed path. With EndTimeXPos 2 and a factor of 1, f is 0.25
        // after half a second. A zero EndTimeXPos skips the loop and so never reaches this
        // division.
        const float f = (Time::time - s) / (EndTimeXPos * durationFactor);
        transform().setPosition(math::lerp(p, target, f));
        if (bossChild) bossChild->setLocalRotation(math::lerp(math::identity(), tilt, f));
        co_await nextFrame();
    }
    co_await resetTilt();
}

Routine BossMoveLeftRight::resetTilt() {
    const float s = Time::time;
    const float length = EndTimeXPos * 0.25f;
    const Quat from = math::euler(0, 0, oppMoveToRot);
    while (Time::time < s + length) {
        if (bossChild) bossChild->setLocalRotation(math::lerp(from, math::identity(), (Time::time - s) / length));
        co_await nextFrame();
    }
    // The loop ends without a frame at exactly full progress, so the last bit of tilt is removed
    // here.
    if (bossChild) bossChild->setLocalRotation(math::identity());
    co_await waitSeconds(0.2f);
    isStartMovement = false;
}

void BossMoveLeftRight::onDestroy() {
    if (instance.get() == this) instance.reset();
}

} // namespace spin
