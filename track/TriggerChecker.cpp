/*
 * Enables the effect on each listed tree at the first player entry, then ignores later ones
 * through horrorTreeFlag. Empty references and trees without the effect are skipped.
 */
#include "track/TriggerChecker.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "track/HorrorTreeEffect.h"

namespace spin {

void TriggerChecker::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || !gameObject().compareTag("HorrorTree") || horrorTreeFlag) return;
    horrorTreeFlag = true;
    for (auto& tree : horrorTrees)
        if (tree)
            if (auto* effect = tree->gameObject().getComponent<HorrorTreeEffect>()) effect->setEnabled(true);
}

} // namespace spin
