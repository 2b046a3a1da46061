/*
 * Keeps the target's active state the opposite of the alert flag by polling on update, so no event
 * needs to be subscribed.
 */
#include "roster/HiddenDuringUnlockAlert.h"

#include "platform/core/GameObject.h"
#include "roster/DisplaySelectedPlayer.h"
#include "roster/LaunchNotification.h"

namespace spin {

void HiddenDuringUnlockAlert::start() {
    if (target) return;
    if (auto* display = gameObject().getComponent<DisplaySelectedPlayer>()) target = display->model;
}

void HiddenDuringUnlockAlert::update() {
    const LaunchNotification* n = LaunchNotification::instance.get();
    const bool alertUp = n && n->isUnlockAlertInProgess != 0;
    // Acts only when the two states agree, so setActive runs just on a change.
    if (target && target->activeSelf() == alertUp) target->setActive(!alertUp);
}

} // namespace spin
