/*
 * Starts the boss's run on the player's first entry and stops it after offTime; BackColliderFlag
 * is never lowered here, so later entries neither restart the run nor extend it.
 */
#include "boss/BossTrigger.h"

#include "boss/BossMovement.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace spin {

void BossTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || !gameObject().compareTag("StartMovement") || BackColliderFlag)
        return;
    BackColliderFlag = true;
    if (bossMovScript) bossMovScript->isStartMovement = true;
    startRoutine(stopAfterOffTime());
}

Routine BossTrigger::stopAfterOffTime() {
    co_await waitSeconds(offTime);
    if (bossMovScript) bossMovScript->isStartMovement = false;
}

} // namespace spin
