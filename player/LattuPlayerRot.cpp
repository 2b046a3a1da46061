/*
 * Reads the movement controller singleton each frame and shows its state on the top: grounded
 * forward speed becomes a turn of the body about its own vertical axis, and a raised flip request
 * becomes one tween on this object's transform. Without a controller nothing moves.
 */
#include "player/LattuPlayerRot.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "player/MovementController.h"

namespace spin {

void LattuPlayerRot::start() {
    cam = GameObject::findWithTag("MainCamera");
    flipCompleteFlag = false;
}

void LattuPlayerRot::update() {
    MovementController* mc = MovementController::instance.get();
    if (!mc) return;
    if (mc->enabled() && mc->isGrounded && lattuObj && mc->playerRig) {
        // At 10 units per second forward, one second turns the body by -900 degrees; rolling
        // backward reverses the turn.
        const float vz = mc->playerRig->velocity().z;
        lattuObj->rotate(Vec3(0, 1, 0), -90.0f * vz * Time::deltaTime, Space::Self);
    }
    if (mc->flipFlag) {
        // Cleared before the tween starts, so one pad contact gives one flip and not another every
        // frame.
        mc->flipFlag = false;
        Tween::rotateBy(transform(), Vec3(1, 0, 0), 1.55f).delay(0.02f).ease(Ease::Linear);
    }
}

Routine LattuPlayerRot::flipLattu() {
    Log::info("Flip");
    const Quat half = math::euler(-180, 0, 0);
    const float s = Time::time;
    while (Time::time < s + 0.45f) {
        transform().setLocalRotation(math::lerp(transform().localRotation(), half, Time::deltaTime * 3.5f));
        co_await nextFrame();
    }
    co_await flipLattuBack();
}

Routine LattuPlayerRot::flipLattuBack() {
    const Quat whole = math::euler(-360, 0, 0);
    const float s = Time::time;
    while (Time::time < s + 1.0f) {
        transform().setLocalRotation(math::lerp(transform().localRotation(), whole, Time::deltaTime * 3.0f));
        co_await nextFrame();
    }
    co_await waitSeconds(0.5);
    // The easing above closes a share of the remaining angle per frame and stops short, so the
    // level pose is set exactly.
    transform().setLocalRotation(math::euler(0, 0, 0));
    co_await waitSeconds(0.5);
    flipCompleteFlag = true;
}

} // namespace spin
