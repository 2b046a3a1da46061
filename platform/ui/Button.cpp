/*
 * Raises the click event, but only while the button is interactable.
 */
#include "platform/ui/Button.h"

namespace spin {

void Button::click() {
    if (isInteractable()) onClick.raise();
}

} // namespace spin
