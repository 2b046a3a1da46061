/*
 * Times the opening of a level and turns landings and hits into short tween shakes. start()
 * enables one of the rig's two follow components according to camTransition and launches the
 * matching routine. That routine later raises zoomOut and, in a rotating opening, first swaps the
 * follows. update() only eases the distance and height stored in those components; placing the rig
 * is left to them.
 */
#include "camera/CamController.h"

#include "camera/CustomSmoothFollow.h"
#include "camera/TempFollowScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "ui/PlayerOptions.h"

namespace spin {
namespace {
// Shakes go on the rig's camera when it has one as a child: the follow camera
// places the rig itself after the updates, which would erase a positional
// offset on the rig before it is drawn.
Transform& shakeTarget(CamController& c) {
    // Only direct children are searched, and the first with a Camera wins; without one the rig
    // itself is shaken.
    for (Transform* child : c.transform().children())
        if (child->gameObject().getComponent<Camera>()) return *child;
    return c.transform();
}
} // namespace

void CamController::awake() {
    instance = this;
}

void CamController::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void CamController::start() {
    cam = &gameObject();
    auto* follow = gameObject().getComponent<CustomSmoothFollow>();
    auto* simple = gameObject().getComponent<TempFollowScript>();
    // One follow is enabled and the other disabled in either branch, since both would otherwise
    // place the same rig.
    if (camTransition == TransitionType::straight) {
        if (follow) follow->setEnabled(true);
        if (simple) simple->setEnabled(false);
        startRoutine(straightZoomOut());
        return;
    }
    transform().setPosition(initialCamPos);
    transform().setLocalEulerAngles(initialCamRot);
    if (follow) follow->setEnabled(false);
    if (simple) simple->setEnabled(true);
    startRoutine(changeCamFollow());
}

void CamController::update() {
    if (camTransition != TransitionType::rotating) return;
    // Per frame, not scaled by frame time.
    if (auto* simple = gameObject().getComponent<TempFollowScript>()) {
        // Each frame closes 1% of the gap, so a distance of 10 becomes 9.93 after one frame;
        // height closes 5%, from 5 to 4.84.
        simple->distance = math::lerp(simple->distance, 3.0f, 0.01f);
        simple->height = math::lerp(simple->height, 1.8f, 0.05f);
    }
    if (zoomOut)
        if (auto* follow = gameObject().getComponent<CustomSmoothFollow>()) {
            // OpeningFraming waits for this distance to reach its settledDistance. From 10, with
            // nothing else changing it, 18.5 is passed after about 288 frames, so a target at or
            // below 18.5 would keep that opening from settling.
            follow->distance = math::lerp(follow->distance, 19.0f, 0.01f);
            follow->height = math::lerp(follow->height, 1.0f, 0.01f);
        }
}

Routine CamController::straightZoomOut() {
    co_await waitSeconds(4);
    zoomOut = true;
}

Routine CamController::changeCamFollow() {
    co_await waitSeconds(6);
    // No wait separates the two switches, so no frame is drawn with both follows on or both off.
    if (auto* simple = gameObject().getComponent<TempFollowScript>()) simple->setEnabled(false);
    if (auto* follow = gameObject().getComponent<CustomSmoothFollow>()) follow->setEnabled(true);
    co_await waitSeconds(4);
    zoomOut = true;
}

void CamController::shakeCamOnLand() {
    // The offset is local, so the shake rides on the rig's own motion.
    Tween::shakePosition(shakeTarget(*this), Vec3(0, 0.4f, 0) * PlayerOptions::shakeScale(), 0.25f)
        .local()
        .ease(Ease::Linear);
}

void CamController::shakeCamOnHitTrigger() {
    Tween::shakePosition(shakeTarget(*this), Vec3(2, 1.25f, 1) * PlayerOptions::shakeScale(), 0.5f)
        .local()
        .ease(Ease::Linear);
}

void CamController::shakeCamOnHitOpp(float rotZ) {
    Tween::shakeRotation(shakeTarget(*this), Vec3(0, 0, rotZ) * PlayerOptions::shakeScale(), 0.5f)
        .local()
        .ease(Ease::Linear);
}

void CamController::finishEffect() {
    if (!buyEffectTemplate) return;
    // Parented to the rig, the effect travels with it until it is destroyed.
    GameObject* effect = instantiate(buyEffectTemplate, &transform());
    if (!effect) return;
    effect->transform().setLocalPosition(Vec3(0, 10, 0));
    destroy(effect, 1.5f);
}

Routine CamController::zoomInDistance() {
    auto* follow = gameObject().getComponent<CustomSmoothFollow>();
    // The test precedes the step, so the distance ends just under 14; one already below is left
    // alone.
    while (follow && follow->distance >= 14) {
        follow->distance -= 0.1f;
        co_await waitSeconds(0.01);
    }
}

Routine CamController::zoomInHieght() {
    auto* follow = gameObject().getComponent<CustomSmoothFollow>();
    // From height 1 this takes eight steps and ends near 0.2.
    while (follow && follow->height >= 0.25f) {
        follow->height -= 0.1f;
        co_await waitSeconds(0.01);
    }
}

} // namespace spin
