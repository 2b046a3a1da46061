/*
 * Each frame moves the opponent's root forward, turns a pending swerve request into a routine and
 * then holds the root inside the band. The swerve takes its step from the currSpeed that the frame
 * update computes, tilts the body as it goes and ends by starting the routine that levels it.
 */
#include "opponents/OpponentMovement.h"

#include "core/GlobalValues.h"
#include "opponents/RollOn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace spin {

Transform* OpponentMovement::body() const {
    Transform& root = transform();
    return root.childCount() > 3 ? root.child(3) : nullptr;
}

void OpponentMovement::start() {
    isStartMovement = false;
    // With the default -25 a left swerve tilts to +25; swerve and reset both read the signed
    // value.
    if (GoLeft) oppMoveToRot = -oppMoveToRot;
    // Computed once, so a later speedMultiplier change has no effect. The default 0.5 gives
    // 0.28125; with minVelocity that is 0.38125, about 23 units a second.
    speed = speedMultiplier * 0.5625f;
    minVelocity = 0.1f;
    responseVelocityMax = 0.5625f;
}

void OpponentMovement::update() {
    Transform& root = transform();
    if (isStartMovement) {
        actualCurrSpeed = minVelocity + speed;
        currSpeed = actualCurrSpeed * Time::deltaTime * unitsPerSpeed;
        root.setPosition(root.position() + Vec3(0, 0, currSpeed));
    }
    if (isFarColliderEnabled) {
        // Cleared first, so one request starts one swerve; with both or neither direction set it
        // is dropped.
        isFarColliderEnabled = false;
        if (GoLeft && !GoRight)
            startRoutine(OppMoveLeftHorizontalEffect());
        else if (GoRight && !GoLeft)
            startRoutine(OppMoveRightHorizontalEffect());
    }
    const Vec3 p = root.position();
    const bool knocked = RollOn::instance && RollOn::instance->rollFlag;
    if ((p.x > restrictedX || p.x < -restrictedX) && !knocked)
        root.setPosition(Vec3(math::clamp(p.x, -restrictedX, restrictedX), p.y, p.z));
}

Routine OpponentMovement::OppMoveLeftHorizontalEffect() {
    return swerve(-1, EndTimeXPos);
}

// The right swerve eases over half the time, so it reaches full tilt halfway.
Routine OpponentMovement::OppMoveRightHorizontalEffect() {
    return swerve(1, EndTimeXPos * 0.5f);
}

Routine OpponentMovement::swerve(float side, float tiltSpan) {
    const float start = Time::time;
    const Quat level = math::euler(0, 0, 0);
    const Quat tilted = math::euler(0, 0, oppMoveToRot);
    while (Time::time < start + EndTimeXPos) {
        const float f = math::clamp((Time::time - start) / tiltSpan, 0.0f, 1.0f);
        Transform& root = transform();
        const Vec3 p = root.position();
        // Measured from the current position, so the sideways step itself grows with f: at 0.5 it
        // is half of currSpeed / 1.2.
        const Vec3 target(p.x + side * currSpeed / 1.2f, p.y, p.z + currSpeed / 10);
        root.setPosition(math::lerp(p, target, f));
        if (Transform* b = body()) b->setLocalRotation(math::slerp(level, tilted, f));
        co_await nextFrame();
    }
    startRoutine(ResetOppRotation());
}

Routine OpponentMovement::ResetOppRotation() {
    const float start = Time::time;
    const float span = EndTimeXPos * 0.25f;
    const Quat level = math::euler(0, 0, 0);
    const Quat tilted = math::euler(0, 0, oppMoveToRot);
    while (Time::time < start + span) {
        if (Transform* b = body()) b->setLocalRotation(math::slerp(tilted, level, (Time::time - start) / span));
        co_await nextFrame();
    }
    // The loop ends before the blend reaches 1, so the exact upright pose is set here.
    if (Transform* b = body()) b->setLocalRotation(Quat(1, 0, 0, 0));
}

} // namespace spin
