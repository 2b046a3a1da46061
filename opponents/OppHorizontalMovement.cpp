/*
 * Turns the player's entry into a volume into a flag on the opponent's movement, once per volume,
 * since nothing here clears the two latches.
 */
#include "opponents/OppHorizontalMovement.h"

#include "opponents/OpponentMovement.h"
#include "opponents/TriggerScript.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace spin {

void OppHorizontalMovement::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (gameObject().compareTag("OppFarCollider") && !FarColliderFlag) {
        FarColliderFlag = true;
        // OpponentMovement clears this in its next update, so the latch is what stops a second
        // entry from asking again.
        if (oppMovScript) oppMovScript->isFarColliderEnabled = true;
        // Crossing a far volume ends the hold at time scale 1 after a dash.
        if (TriggerScript::instance) TriggerScript::instance->resetTimeScaleFlag = false;
    } else if (gameObject().compareTag("OppNearCollider") && !NearColliderFlag) {
        NearColliderFlag = true;
        if (oppMovScript) oppMovScript->isNearColliderEnabled = true;
    }
}

} // namespace spin
