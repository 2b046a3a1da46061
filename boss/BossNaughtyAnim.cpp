/*
 * Starts two routines when the boss volume enters: one hides the portal after a short wait while
 * the other eases the boss part toward the target. The number of active boss objects is recorded
 * before and after the dart.
 */
#include "boss/BossNaughtyAnim.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace spin {

void BossNaughtyAnim::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Boss") || !gameObject().compareTag("TinyMovement") || movementFlag) return;
    Log::info("PortalMovement");
    objCount = countActive();
    startRoutine(hidePortal());
    startRoutine(dart());
}

int BossNaughtyAnim::countActive() const {
    int n = 0;
    if (boss)
        boss->gameObject().visit(false, [&](GameObject&) {
            ++n;
            return true;
        });
    return n;
}

Routine BossNaughtyAnim::hidePortal() {
    co_await waitSeconds(0.2f);
    if (PortalParticleObj) PortalParticleObj->gameObject().setActive(false);
}

Routine BossNaughtyAnim::dart() {
    if (!boss || !targetPos) co_return;
    // Read once, so the dart does not follow a target that moves later.
    const Vec3 target = targetPos->position();
    const float s = Time::time;
    while (Time::time < s + endTime) {
        if (!boss) co_return;
        // Eases by a share of the remaining distance, so the part slows as it nears the target and
        // stops short of it: about 78 percent is covered with the defaults at 60 frames a second.
        boss->setLocalPosition(math::lerp(boss->localPosition(), target, lerpSpeed * Time::deltaTime));
        co_await nextFrame();
    }
    objCount = countActive();
}

void BossNaughtyAnim::ResetFacialExpBoss() {
    if (facialObj) facialObj->setLocalPosition(resetFacialPos);
}

} // namespace spin
