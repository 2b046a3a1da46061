/*
 * Resets the flags for a new scene, missGameOverFlag in awake and missedFlag in start, where the
 * stored miss value is also read.
 */
#include "opponents/MissedOppDashEffect.h"

#include "platform/prefs/Prefs.h"

namespace spin {

void MissedOppDashEffect::awake() {
    instance = this;
    missGameOverFlag = false;
}

void MissedOppDashEffect::start() {
    firstOppMissFlag = Prefs::getInt("FirstOppMissed", 0);
    missedFlag = false;
}

void MissedOppDashEffect::onDestroy() {
    if (instance.get() == this) instance.reset();
}

} // namespace spin
