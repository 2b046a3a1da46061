/*
 * Steers the top from side to side once 3 seconds have passed: update() picks a side from the
 * world x, and steer() eases the velocity and the hand towards it. leftAllowed remembers the
 * direction between the two ends.
 */
#include "core/AutomatedBikeMovementScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace spin {

void AutomatedBikeMovementScript::awake() {
    instance = this;
}

void AutomatedBikeMovementScript::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void AutomatedBikeMovementScript::start() {
    playerRig = gameObject().getComponentInParent<Rigidbody>();
    leftAllowed = rightAllowed = true;
    move = false;
    startRoutine(startMoving());
}

Routine AutomatedBikeMovementScript::startMoving() {
    co_await waitSeconds(3);
    move = true;
}

Routine AutomatedBikeMovementScript::allowLeftAgain() {
    co_await waitSeconds(0.1);
    leftAllowed = true;
}

void AutomatedBikeMovementScript::steer(float velocityX, float handX) {
    const float dt = Time::deltaTime;
    if (Rigidbody* rb = playerRig.get()) {
        Vec3 v = rb->velocity();
        // Closes only the share dt of the gap each frame: from 20 towards -20 at a dt of 0.02
        // gives 19.2. y and z stay as they were.
        v.x = math::lerp(v.x, velocityX, dt);
        rb->setVelocity(v);
    }
    if (Transform* hand = helpHand.get()) {
        Vec3 p = hand->localPosition();
        p.x = math::lerp(p.x, handX, dt);
        hand->setLocalPosition(p);
    }
}

void AutomatedBikeMovementScript::update() {
    if (!move) return;
    const float x = transform().position().x;
    if (x > -12 && leftAllowed) {
        steer(negX_Velocity, negX_end);
        return;
    }
    // Barring left once x reaches -12 keeps the top going right until 12; otherwise it would turn
    // back just past -12.
    leftAllowed = false;
    if (x < 12 && rightAllowed) {
        steer(posX_Velocity, posX_end);
        return;
    }
    // One routine a frame until one of them lets the top go left again.
    startRoutine(allowLeftAgain());
}

} // namespace spin
