/*
 * Returns game time to normal speed around a dash and gives opponents a worried face when the
 * player's top arrives. RollOn drives the first part: its shared flag covers the dash itself, and
 * resetTimeScaleFlag, set as that flag drops, carries the hold on afterwards.
 */
#include "opponents/TriggerScript.h"

#include "core/GlobalValues.h"
#include "core/LevelManager.h"
#include "opponents/MissedOppDashEffect.h"
#include "opponents/OppFacialExprScript.h"
#include "opponents/RollOn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace spin {

void TriggerScript::update() {
    // Level 1's hold at normal speed; a stored miss applies it on every level.
    if (!LevelManager::instance) return;
    if (LevelManager::instance->playingLevelNum != 1 && MissedOppDashEffect::firstOppMissFlag != 1) return;
    if (RollOn::oppRollOnFlag) Time::timeScale = 1;
    // This hold outlives the dash, so it must yield to a pause, which keeps the scale at 0.
    if (resetTimeScaleFlag && !GlobalValues::isPaused) Time::timeScale = 1;
}

void TriggerScript::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    OppFacialExprScript* faces = OppFacialExprScript::instance.get();
    Transform* parent = transform().parent();
    if (!faces || !faces->worriedExprMat || !parent) return;
    // Faces are found by tag from the parent object, so one volume can change several opponents.
    parent->gameObject().visit(false, [&](GameObject& g) {
        if (g.compareTag("OppFacialExpr"))
            if (auto* r = g.getComponent<MeshRenderer>()) r->setMaterial(faces->worriedExprMat);
        return true;
    });
}

void TriggerScript::onDestroy() {
    if (instance.get() == this) instance.reset();
}

} // namespace spin
