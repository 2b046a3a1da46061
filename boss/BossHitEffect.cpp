/*
 * Turns the flags raised by BossFight::hit() into visible motion of the boss. A hit it survives
 * starts push(), which shows the hit face and raised crown, swings the body out, then waits for
 * resetBody() to ease it back to the middle and restore the looks. After the killing hit, update()
 * moves the whole object frame by frame for as long as bossDiedFlag is up, and switches it off
 * once it is far out.
 */
#include "boss/BossHitEffect.h"

#include "boss/BossFight.h"
#include "boss/BossMovement.h"
#include "boss/MissedBossDashEffect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace spin {

void BossHitEffect::start() {
    sideDirectionRight = Vec3(3, 0, 0);
    sideDirectionLeft = Vec3(-3, 0, 0);
    forwardDirection = Vec3(0, 0, 2);
}

void BossHitEffect::update() {
    if (BossFight* fight = BossFight::instance.get()) {
        if (fight->dirLeftFlag) {
            // Cleared before the routine starts, so one hit gives one push. Push and reset last
            // about 1.6 s together, just under the 1.7 s in which BossFight refuses further hits,
            // so two pushes do not fight over the body.
            fight->dirLeftFlag = false;
            startRoutine(push(-bossXPos, -25));
        }
        if (fight->dirRightFlag) {
            fight->dirRightFlag = false;
            startRoutine(push(bossXPos, 25));
        }
        const bool missed = MissedBossDashEffect::instance && MissedBossDashEffect::instance->missedFlag;
        if (BossFight::bossDiedFlag && !missed) {
            const float dt = Time::deltaTime;
            if (fight->dirLeftFlag2) {
                // Scaled by the frame time, this comes to 150 units a second sideways and 160
                // forward, whatever the frame rate.
                transform().setLocalPosition(transform().localPosition() + sideDirectionLeft * dt * 50.0f +
                                             forwardDirection * dt * 80.0f);
                transform().setLocalRotation(math::euler(0, 0, -30));
            }
            if (fight->dirRightFlag2) {
                transform().setLocalPosition(transform().localPosition() + sideDirectionRight * dt * 50.0f +
                                             forwardDirection * dt * 80.0f);
                transform().setLocalRotation(math::euler(0, 0, 30));
            }
        }
    }
    const float x = transform().position().x;
    if (x > offTrackX || x < -offTrackX) {
        if (auto* mov = gameObject().getComponent<BossMovement>()) mov->setEnabled(false);
        gameObject().setActive(false);
    }
}

// A hit knocks the crown up and pulls a face until the reset.
void BossHitEffect::showHit() {
    // Measured from the rest position rather than the current one, so repeated hits do not lift
    // the crown higher and higher.
    if (bossCrownObject) bossCrownObject->setLocalPosition(resetCrownPos + crownHitOffset);
    if (bossFacialObject && hitFaceMaterial)
        if (auto* r = bossFacialObject->gameObject().getComponent<MeshRenderer>())
            r->setSharedMaterial(hitFaceMaterial);
}

// The body swings out to `side` (local x) with a tilt of `tilt` degrees about z.
Routine BossHitEffect::push(float side, float tilt) {
    showHit();
    if (!boss) co_return;
    const Vec3 from = boss->localPosition();
    const Vec3 target(side, from.y, from.z + 50);
    const Quat targetRot = math::euler(-25, 0, tilt);
    const float s = Time::time;
    while (Time::time - s < 0.5f) {
        if (!boss) co_return;
        // Each frame covers a share of the remaining distance. At 60 frames a second the share is
        // 0.05, so half a second covers about 78 percent: a side of 13 brings a centred body to
        // roughly x 10.
        const float f = Time::deltaTime * 3.0f;
        boss->setLocalPosition(math::lerp(boss->localPosition(), target, f));
        boss->setLocalRotation(math::lerp(boss->localRotation(), targetRot, f));
        co_await nextFrame();
    }
    co_await resetBody();
}

Routine BossHitEffect::resetBody() {
    if (!boss) co_return;
    const Vec3 from = boss->localPosition();
    // Only x returns to 0; the z target lies another 50 ahead of where the push ended. One second
    // of easing leaves about 5 percent of the sideways offset at 60 frames a second.
    const Vec3 target(0, from.y, from.z + 50);
    const float s = Time::time;
    while (Time::time - s < 1.0f) {
        if (!boss) co_return;
        const float f = Time::deltaTime * 3.0f;
        boss->setLocalPosition(math::lerp(boss->localPosition(), target, f));
        boss->setLocalRotation(math::lerp(boss->localRotation(), math::identity(), f));
        co_await nextFrame();
    }
    ResetFacialExpBoss();
    ResetCrownBoss();
    co_await waitSeconds(0.1f);
}

void BossHitEffect::ResetFacialExpBoss() {
    if (!bossFacialObject) return;
    bossFacialObject->setLocalPosition(resetFacialPos);
    if (restFaceMaterial)
        if (auto* r = bossFacialObject->gameObject().getComponent<MeshRenderer>())
            r->setSharedMaterial(restFaceMaterial);
}

void BossHitEffect::ResetCrownBoss() {
    if (bossCrownObject) bossCrownObject->setLocalPosition(resetCrownPos);
}

} // namespace spin
