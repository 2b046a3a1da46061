/*
 * Pointer clicks and clicks from code share one path: the observer hears first, then onClick is
 * raised.
 */
#include "platform/ui/Button.h"

namespace spin {

void Button::click() {
    if (!isInteractable()) return;
    if (clickObserver) clickObserver(*this);
    onClick.raise();
}

} // namespace spin
