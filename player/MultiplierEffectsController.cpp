/*
 * Polls the shared score every frame and switches the effects to match, so at most one list entry
 * is lit. At multiplier 3 only effects[1] is on.
 */
#include "player/MultiplierEffectsController.h"

#include "core/ScoreManager.h"
#include "platform/core/GameObject.h"

namespace spin {

void MultiplierEffectsController::update() {
    ScoreManager* score = ScoreManager::instance.get();
    if (!score) return;
    const int m = score->multiplier;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (!effects[i]) continue;
        const bool on = m > 1 && m == static_cast<int>(i) + 2;
        // Acts only on a change, so a running effect is not set again each frame.
        if (effects[i]->activeSelf() != on) effects[i]->setActive(on);
    }
}

} // namespace spin
