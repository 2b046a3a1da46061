/*
 * Passes the player's first entry on to two components: it starts the BossMovement run directly
 * and leaves two flags that BossTurnMovement picks up and clears in its own update.
 */
#include "boss/TurnIfTriggered.h"

#include "boss/BossMovement.h"
#include "boss/BossTurnMovement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace spin {

void TurnIfTriggered::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || !gameObject().compareTag("BossTurnCollider") || turnMovementFlag)
        return;
    turnMovementFlag = true;
    if (BossMovement* mov = BossMovement::instance.get()) {
        // Saved before it is overwritten, because BossTurnMovement writes this value back when its
        // tilt has eased out.
        oldSpeedMultiplier = mov->speedMultiplier;
        mov->speedMultiplier = turnSpeed;
        mov->isStartMovement = true;
    }
    isTurnColliderFlag = true;
    if (BossTurnMovement::instance) BossTurnMovement::instance->OffTimeFlag = true;
    Log::info("turnMovementFlag");
}

void TurnIfTriggered::onDestroy() {
    if (instance.get() == this) instance.reset();
}

} // namespace spin
