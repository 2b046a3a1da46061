/*
 * Publishes the scene's miss flags: a new component clears the shared game-over flag, and
 * destroying an older one leaves a newer instance published.
 */
#include "opponents/MissedOppDashEffect.h"

#include "core/StoredKeys.h"
#include "platform/prefs/Prefs.h"

namespace spin {

void MissedOppDashEffect::awake() {
    instance = this;
    missGameOverFlag = false;
}

void MissedOppDashEffect::start() {
    firstOppMissFlag = keys::firstOppMissed.get();
    missedFlag = false;
}

void MissedOppDashEffect::onDestroy() {
    if (instance.get() == this) instance.reset();
}

} // namespace spin
