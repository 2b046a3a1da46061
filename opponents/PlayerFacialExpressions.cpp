/*
 * Swaps the face objects over the player's top by polling the shared dash, miss and death states
 * each frame. A flag per state keeps a lasting state from firing every frame: the dash flag clears
 * after a second, while the other two hold until start() runs again. Whichever dash face is active
 * is also mirrored to suit the player's side.
 */
#include "opponents/PlayerFacialExpressions.h"

#include <algorithm>

#include "opponents/MissedOppDashEffect.h"
#include "opponents/RollOn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "player/MovementController.h"

namespace spin {

void PlayerFacialExpressions::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void PlayerFacialExpressions::hideAll(std::vector<Ref<GameObject>>& faces) {
    for (Ref<GameObject>& f : faces)
        if (f) f->setActive(false);
}

void PlayerFacialExpressions::start() {
    instance = this;
    facialFlag = missedFacialFlag = deadFacialFlag = false;
    hideAll(missedLook_expressionObj);
    hideAll(collisionLook_expressionObj);
    // The first dash face goes with picture 0, which is set as playerFacialIndex below.
    if (!collisionLook_expressionObj.empty() && collisionLook_expressionObj[0])
        collisionLook_expressionObj[0]->setActive(true);
    if (playerDeadFacialExp) playerDeadFacialExp->setActive(false);
    visitedRandNos.clear();
    if (!playerFacialUIs.empty()) playerFacialIndex = playerFacialUIs[0];
    // Only distinct face numbers are recorded, so the list never outgrows this.
    visitedRandNos.reserve(collisionLook_expressionObj.size());
}

void PlayerFacialExpressions::update() {
    // While the roll flag stays up, facialFlag limits the changes to about one a second; a miss
    // face blocks them.
    if (RollOn::oppRollOnFlag && !facialFlag && !missedFacialFlag) {
        facialFlag = true;
        showDashFace();
        startRoutine(clearFacialFlag());
    }
    // Without miss faces the flag stays clear, so dash faces keep working.
    if (MissedOppDashEffect::missGameOverFlag && !missedFacialFlag && !missedLook_expressionObj.empty()) {
        missedFacialFlag = true;
        hideAll(collisionLook_expressionObj);
        const int a = Random::range(0, static_cast<int>(missedLook_expressionObj.size()));
        if (auto& face = missedLook_expressionObj[static_cast<std::size_t>(a)]) face->setActive(true);
    }
    if (MovementController::instance && MovementController::instance->isDead && !deadFacialFlag) {
        deadFacialFlag = true;
        hideAll(collisionLook_expressionObj);
        hideAll(missedLook_expressionObj);
        if (playerDeadFacialExp) playerDeadFacialExp->setActive(true);
    }
    if (!Player) return;
    const float side = Player->position().x < -1.5f ? -1.0f : 1.0f;
    for (Ref<GameObject>& face : collisionLook_expressionObj) {
        if (!face || !face->activeSelf()) continue;
        Transform& t = face->transform();
        const Vec3 s = t.localScale();
        // Only x changes: it eases through zero to -1, which mirrors the face. At 60 frames a
        // second each step covers about 0.16 of the gap.
        t.setLocalScale(math::lerp(s, Vec3(side, s.y, s.z), Time::deltaTime * 9.5f));
    }
}

void PlayerFacialExpressions::showDashFace() {
    const int count = static_cast<int>(collisionLook_expressionObj.size());
    if (count == 0) return;
    int a = Random::range(0, count);
    // A face already seen is drawn once more and the second result stands, so repeats get rarer
    // but remain possible, and the draw still ends when all were seen.
    if (std::find(visitedRandNos.begin(), visitedRandNos.end(), a) != visitedRandNos.end())
        a = Random::range(0, count);
    else
        visitedRandNos.push_back(a);
    hideAll(collisionLook_expressionObj);
    // With fewer pictures than faces, the board keeps its previous picture.
    if (a < static_cast<int>(playerFacialUIs.size())) playerFacialIndex = playerFacialUIs[static_cast<std::size_t>(a)];
    if (auto& face = collisionLook_expressionObj[static_cast<std::size_t>(a)]) face->setActive(true);
}

Routine PlayerFacialExpressions::clearFacialFlag() {
    co_await waitSeconds(1.0);
    facialFlag = false;
}

} // namespace spin
