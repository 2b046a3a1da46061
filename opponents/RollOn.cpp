/*
 * Turns the player's entry into an opponent's trigger into a dash. The entry changes the shared
 * counters and the race order at once, later update() calls carry the parent object away, and a
 * routine lowers the shared flag after a delay. The component sits on a child, so position,
 * rotation and deactivation act on its parent.
 */
#include "opponents/RollOn.h"

#include "camera/CamController.h"
#include "core/SoundManager.h"
#include "opponents/CheckPositionManager.h"
#include "opponents/MissedOppDashEffect.h"
#include "opponents/OpponentMovement.h"
#include "opponents/RankPalletsManager.h"
#include "opponents/TriggerScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "roster/GameStatistics.h"

namespace spin {
namespace {
// False when no MissedOppDashEffect exists, so such a level dashes normally.
bool missed() {
    return MissedOppDashEffect::instance && MissedOppDashEffect::instance->missedFlag;
}
} // namespace

void RollOn::awake() {
    instance = this;
    oppRollOnFlag = false;
    UINameFlag = false;
}

void RollOn::start() {
    rollFlag = false;
    sideDirectionRight = Vec3(1, 0, 0);
    sideDirectionLeft = Vec3(-1, 0, 0);
    forwardDirection = Vec3(0, 0, 3);
    if (sparkParticle) sparkParticle->gameObject().setActive(false);
    if (Transform* root = transform().parent()) oppMov = root->gameObject().getComponent<OpponentMovement>();
}

void RollOn::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || !gameObject().compareTag("Opponent") || missed()) return;
    dash(other.transform().position().x);
}

void RollOn::dash(float playerX) {
    rollFlag = true;
    oppRollOnFlag = true;
    dashCount = dashCount + 1;
    GameStatistics::Hit_Opponents_X_Times += 1;
    // The old place goes to oppObjectNo before the increment. An opponent at 3 stores 3 there,
    // moves to 4, and is written at list index 3, which is position 4.
    if (oppMov) {
        CheckPositionManager::oppObjectNo = oppMov->oppAssignedSno;
        oppMov->oppAssignedSno += 1;
        RankPalletsManager* board = RankPalletsManager::instance.get();
        if (!MissedOppDashEffect::missGameOverFlag && board)
            board->place(oppMov->oppAssignedSno - 1, oppMov->oppAssignedName, oppMov->oppAssignedExpression);
    }
    UINameFlag = true;
    const int n = Random::range(1, 3);
    SoundManager::PlayEffect(n == 1 ? "HitOpp1" : "HitOpp2");
    // Without this stop, the wait of an earlier dash would lower the flag too soon for the new
    // one.
    stopRoutine(reset_);
    reset_ = startRoutine(resetAfterDash());
    if (oppMov) oppMov->setEnabled(false);
    const float rootX = transform().parent() ? transform().parent()->position().x : transform().position().x;
    CamController* cam = CamController::instance.get();
    // A player at x 2 against a root at 0 knocks the opponent toward -x. Equal values choose no
    // side and no shake.
    if (playerX > rootX) {
        dirLeftFlag = true;
        if (!MissedOppDashEffect::missGameOverFlag && cam) cam->shakeCamOnHitOpp(2);
    } else if (playerX < rootX) {
        dirRightFlag = true;
        if (!MissedOppDashEffect::missGameOverFlag && cam) cam->shakeCamOnHitOpp(-2);
    }
    Log::info("RollOn");
}

Routine RollOn::resetAfterDash() {
    co_await waitSeconds(flagSeconds);
    endDash();
}

void RollOn::endDash() {
    oppRollOnFlag = false;
    if (TriggerScript::instance) TriggerScript::instance->resetTimeScaleFlag = true;
}

void RollOn::onDisable() {
    if (!reset_) return;
    stopRoutine(reset_);
    endDash();
}

void RollOn::update() {
    Transform* root = transform().parent();
    if (!root) return;
    if (rollFlag && !missed()) {
        const float dt = Time::deltaTime;
        if (dirRightFlag) {
            // The forward vector has length 3, so this is 240 units a second along z and 50
            // sideways. From x 0, the limit of 100 is passed after about two seconds.
            root->setPosition(root->position() + sideDirectionRight * dt * 50.0f + forwardDirection * dt * 80.0f);
            root->setRotation(math::euler(0, 0, 30));
        } else if (dirLeftFlag) {
            root->setPosition(root->position() + sideDirectionLeft * dt * 50.0f + forwardDirection * dt * 80.0f);
            root->setRotation(math::euler(0, 0, -30));
        }
    }
    const float x = root->position().x;
    if (x > offTrackX || x < -offTrackX) {
        if (oppMov) oppMov->setEnabled(false);
        root->gameObject().setActive(false);
    }
}

void RollOn::onDestroy() {
    // A newer RollOn may have taken the slot, and its reference must survive this one.
    if (instance.get() == this) instance.reset();
}

} // namespace spin
