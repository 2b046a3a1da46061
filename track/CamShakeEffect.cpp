/*
 * Sways and nods the camera once a tagged player enters. The trigger starts shake(), which awaits
 * sway() for a left and then a right step, so the steps never overlap. The amplitudes set in
 * start() shrink between pairs until one crosses zero, which ends the routine.
 */
#include "track/CamShakeEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace spin {

namespace {
constexpr float halfSwing = 0.2f; // seconds
constexpr float narrowing = 0.05f;
} // namespace

void CamShakeEffect::start() {
    shakeAnimAchieved = false;
    shakeFlag = false;
    LerpFlag = true;
    LeftRotateAngle = -time;
    RightRotateAngle = time;
    if (!cam)
        if (Camera* main = Camera::main()) cam = &main->gameObject();
}

void CamShakeEffect::onTriggerEnter(Collider& other) {
    // shakeFlag stays set after the shake ends, so later entries are ignored until start() runs
    // again.
    if (!other.gameObject().compareTag("Player") || !gameObject().compareTag("CameraShake") || shakeFlag) return;
    shakeFlag = true;
    startRoutine(shake());
}

Routine CamShakeEffect::shake() {
    for (;;) {
        // The left step narrows the swing once a pair has been done.
        if (camMovingVelocity > 0) {
            // With the default time of 0.4 the pairs swing to 0.4, 0.35, 0.3 and so on; the first
            // pair keeps full width.
            LeftRotateAngle += narrowing;
            RightRotateAngle -= narrowing;
        }
        if (LeftRotateAngle > 0 || RightRotateAngle < 0) {
            LeftRotateAngle = RightRotateAngle = 0;
            shakeAnimAchieved = true;
            co_await sway(0, true);
            co_return;
        }
        co_await sway(LeftRotateAngle, false);
        co_await sway(RightRotateAngle, false);
        ++camMovingVelocity;
    }
}

Routine CamShakeEffect::sway(float angle, bool firstFrameOnly) {
    const float start = Time::time;
    const Quat from = math::euler(transform().localEulerAngles().x, 0, 0);
    const Quat to = math::euler(angle, 0, 0);
    while (Time::time < start + halfSwing) {
        if (GameObject* c = cam.get()) {
            Transform& t = c->transform();
            // This covers a share of the remaining distance each frame, about a third in 0.2 s at
            // 60 frames per second, so the position trails its goal while the rotation follows
            // elapsed time.
            t.setLocalPosition(math::lerp(t.localPosition(), Vec3(angle, 0, 0), 2 * Time::deltaTime));
            t.setLocalRotation(math::lerp(from, to, (Time::time - start) / halfSwing));
        }
        co_await nextFrame();
        if (firstFrameOnly) co_return;
    }
}

} // namespace spin
