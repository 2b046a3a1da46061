/*
 * Loads one sideways move into BossMoveLeftRight on the player's first entry, then raises the
 * request that its update consumes.
 */
#include "boss/TurningIfTriggered.h"

#include "boss/BossMoveLeftRight.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace spin {

void TurningIfTriggered::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || !gameObject().compareTag("BossSideCollider") || turnMovementFlag)
        return;
    BossMoveLeftRight* weave = BossMoveLeftRight::instance.get();
    // Leaves before the latch is set, so an entry without a weave does not use up this volume.
    if (!weave) return;
    turnMovementFlag = true;
    oldSpeedMultiplier = weave->speedMultiplier;
    // The run speed was fixed before the first frame: this changes only the field.
    weave->speedMultiplier = turnSpeed;
    weave->isStartMovement = true;
    weave->moveX = moveSideSpeed;
    weave->moveZ = moveForwardSpeed;
    // Also sets the length of the tilt's return, a quarter of it: 1.5 gives 0.375 s.
    weave->EndTimeXPos = EndTime;
    isTurnColliderFlag = true;
    weave->GoLeft = goLeft;
    // Always the opposite of GoLeft, since the weave ignores a request in which both are equal.
    weave->GoRight = !goLeft;
    weave->isTurnColliderEnabled = true;
    Log::info("turningMoveFlag");
}

void TurningIfTriggered::onDestroy() {
    if (instance.get() == this) instance.reset();
}

} // namespace spin
