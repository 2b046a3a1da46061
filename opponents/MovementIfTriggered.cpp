/*
 * The object's tag decides which volume this is. When the player enters the start volume, the
 * opponent's isStartMovement goes up and a routine lowers it after offTime seconds; the removal
 * volume switches the opponent off by name. Each volume fires once, held by its own flag.
 */
#include "opponents/MovementIfTriggered.h"

#include "core/LevelManager.h"
#include "opponents/MissedOppDashEffect.h"
#include "opponents/OpponentMovement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "player/LattuFlickeringEffect.h"

namespace spin {

void MovementIfTriggered::start() {
    BackColliderFlag = false;
    FrontColliderFlag = false;
    if (oppMovScript) myVehicleName = oppMovScript->gameObject().name;
    oppRotSpeed = Random::range(15.0f, 35.0f);
    Transform* parent = transform().parent();
    // The body is found by its place, the parent's fourth child; with fewer children nothing
    // spins.
    if (parent && parent->childCount() > 3) child3 = parent->child(3);
}

void MovementIfTriggered::update() {
    if (LevelManager::isLevelComplete) {
        DisableVehicleOpponents();
        // Disabled so that the removal is not repeated every frame while the level stays complete.
        if (auto* first = gameObject().getComponent<MovementIfTriggered>()) first->setEnabled(false);
    }
    if (child3) child3->rotate(Vec3(0, 1, 0), -90 * oppRotSpeed * Time::deltaTime);
}

void MovementIfTriggered::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (gameObject().compareTag("StartMovement") && !BackColliderFlag) {
        // Set before the opponent is checked, so a volume without one is used up as well.
        BackColliderFlag = true;
        if (!oppMovScript) return;
        oppMovScript->isStartMovement = true;
        if (Transform* b = oppMovScript->body())
            if (auto* flicker = b->gameObject().getComponent<LattuFlickeringEffect>()) flicker->setEnabled(true);
        startRoutine(stopAfterOffTime());
        return;
    }
    // A raised missedFlag keeps the opponent on the track.
    const bool missed = MissedOppDashEffect::instance && MissedOppDashEffect::instance->missedFlag;
    if (gameObject().compareTag("DieTime") && !FrontColliderFlag && !missed) {
        FrontColliderFlag = true;
        DisableVehicleOpponents();
    }
}

Routine MovementIfTriggered::stopAfterOffTime() {
    co_await waitSeconds(offTime);
    if (oppMovScript) oppMovScript->isStartMovement = false;
}

void MovementIfTriggered::DisableVehicleOpponents() {
    // Goes on to the top of the hierarchy after a match, so every active ancestor with that name
    // is switched off.
    for (Transform* t = &transform(); t; t = t->parent())
        if (t->gameObject().activeSelf() && t->gameObject().name == myVehicleName) t->gameObject().setActive(false);
}

} // namespace spin
