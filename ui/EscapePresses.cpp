/*
 * Turns a pause request into a click on this object's Button in two halves: lateUpdate() records
 * whether a raycast at the button's centre lands on it, and the next frame's update() uses up that
 * record.
 */
#include "ui/EscapePresses.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace spin {

void EscapePresses::update() {
    if (!reachable_ || !Input::pauseRequested()) return;
    // Cleared before the click, so one record allows one click at most.
    reachable_ = false;
    if (auto* button = gameObject().getComponent<Button>(); button && button->isInteractable()) button->click();
}

// Top-most: a press at the button's centre reaches the button (or something on it).
void EscapePresses::lateUpdate() {
    reachable_ = false;
    auto* rect = gameObject().getComponent<RectTransform>();
    if (!rect) return;
    // Climbs from the hit object through its parents, so a label lying on the button counts as the
    // button.
    for (GameObject* hit = EventSystem::raycast(rect->worldCenter()); hit;) {
        if (hit == &gameObject()) {
            reachable_ = true;
            return;
        }
        Transform* up = hit->transform().parent();
        hit = up ? &up->gameObject() : nullptr;
    }
}

} // namespace spin
