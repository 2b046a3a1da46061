/*
 * Slows time as the player nears an opponent and ends that at the dash. The trigger entry only
 * records itself and starts the badge; update() polls that record, the level and RollOn's shared
 * flag, and writes the global time scale. The slow-motion charge of level 1 is shared by all
 * instances, while the later levels keep it per volume.
 */
#include "opponents/TimeScaleTriggerScript.h"

#include <cstdio>

#include "core/GlobalValues.h"
#include "core/LevelManager.h"
#include "core/StoredKeys.h"
#include "opponents/MissedOppDashEffect.h"
#include "opponents/OpponentMovement.h"
#include "opponents/RollOn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "player/MovementController.h"

namespace spin {
namespace {
constexpr const char* missingBadge = "TimeScaleTriggerScript: the hit badge object is missing";

// Without a LevelManager this gives 0: update() then changes no time scale except for pause, yet
// the badge still shows, since 0 passes the test for levels up to 2.
int levelNum() {
    return LevelManager::instance ? LevelManager::instance->playingLevelNum : 0;
}

bool grounded() {
    return MovementController::instance && MovementController::instance->isGrounded;
}

// Formatted as a stream would print the float (six significant digits), on the
// stack: the lines come mid-run.
struct WithValue {
    // The buffer belongs to a temporary that lives until the end of the full logging statement, so
    // the pointer stays valid during the call. Longer text is cut at 63 characters.
    char text[64];
    WithValue(const char* prefix, float v) { std::snprintf(text, sizeof text, "%s%g", prefix, static_cast<double>(v)); }
};
} // namespace

void TimeScaleTriggerScript::awake() {
    instance = this;
    timeScaleSpeed = 2;
    timeScaleFlag = false;
}

void TimeScaleTriggerScript::start() {
    collideFlag = false;
    if (HitBadge) HitBadge->gameObject().setActive(false);
    toScaleHitBadge = Vec3(0.25f, 0.8f, 1.8f);
    Time::timeScale = 1;
}

void TimeScaleTriggerScript::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || !gameObject().compareTag("OppFarCollider")) return;
    // The flag is not lowered again here, so a second entry restarts neither the swerve nor the
    // badge.
    if (FarColliderFlag) return;
    FarColliderFlag = true;
    if (oppMovScript) oppMovScript->isFarColliderEnabled = true;
    if (levelNum() <= 2 || armedByMiss()) startRoutine(showBadge());
}

bool TimeScaleTriggerScript::armedByMiss() {
    return MissedOppDashEffect::firstOppMissFlag == 1 && levelNum() > 1;
}

Routine TimeScaleTriggerScript::showBadge() {
    co_await nextFrame();
    if (HitBadge) {
        // Starts squashed at y 0.3; update() then stretches it toward 0.8.
        HitBadge->setLocalScale(Vec3(0.25f, 0.3f, 1.8f));
        HitBadge->gameObject().setActive(true);
    } else {
        Log::error(missingBadge);
    }
    toScaleHitBadge = Vec3(0.25f, 0.8f, 1.8f);
}

void TimeScaleTriggerScript::hideBadge() {
    if (HitBadge)
        HitBadge->gameObject().setActive(false);
    else
        Log::error(missingBadge);
}

void TimeScaleTriggerScript::update() {
    if (GlobalValues::isPaused) Time::timeScale = 0;
    if (levelNum() == 1) {
        if (FarColliderFlag && grounded() && timeScaleSpeed != 1.0f) {
            Log::info(WithValue("B_timeScaleSpeed : ", timeScaleSpeed).text);
            // A charge of 2 gives lerp weight 1, hence 0.45. The subtraction below leaves 1, which
            // closes this block from the next frame on, so the scale is written once and stays
            // until other code changes it.
            if (!GlobalValues::isPaused) Time::timeScale = math::lerp(1.0f, slowScale, timeScaleSpeed - 1);
            if (timeScaleSpeed != 1.0f && !timeScaleFlag) {
                timeScaleFlag = true;
                timeScaleSpeed = timeScaleSpeed - 1;
                Log::info(WithValue("A_timeScaleSpeed : ", timeScaleSpeed).text);
            }
        }
        if (RollOn::oppRollOnFlag && !collideFlag) endSlowMotionAtDash();
    } else if (armedByMiss()) {
        // Past level 1 a stored miss slows time at every far volume until the
        // dash that follows it; each volume spends its slow motion once.
        if (FarColliderFlag && !timeScaleFlag && grounded() && !GlobalValues::isPaused) Time::timeScale = slowScale;
        if (RollOn::oppRollOnFlag && !collideFlag) {
            // A dash before the player reaches this volume does not spend its slow motion.
            if (FarColliderFlag) timeScaleFlag = true;
            endSlowMotionAtDash();
        }
    }
    if (HitBadge && HitBadge->gameObject().activeSelf())
        HitBadge->setLocalScale(math::lerp(HitBadge->localScale(), toScaleHitBadge, Time::deltaTime * 3));
}

void TimeScaleTriggerScript::endSlowMotionAtDash() {
    collideFlag = true;
    // Clearing the key means later dashes skip this step until a 1 is stored again.
    if (keys::firstOppMissed.get() == 1) {
        Time::timeScale = 1;
        keys::firstOppMissed.set(0);
    }
    hideBadge();
    startRoutine(clearCollideFlag());
}

Routine TimeScaleTriggerScript::clearCollideFlag() {
    // Outlasts the 0.7 s RollOn keeps its flag raised, so a single dash is not handled twice.
    co_await waitSeconds(0.8);
    collideFlag = false;
}

void TimeScaleTriggerScript::onDestroy() {
    if (instance.get() == this) instance.reset();
}

} // namespace spin
