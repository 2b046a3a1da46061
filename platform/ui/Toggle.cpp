/*
 * Holds the on/off value and keeps the checkmark's enabled state in step with it.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace spin {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    // The checkmark changes before the listeners run, so if one of them sets the value again, the
    // newer state stays on screen.
    showGraphic();
    onValueChanged.raise(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::setGraphic(Graphic* g) {
    graphic_ = g;
    showGraphic();
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (isInteractable()) setIsOn(!isOn_);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic_.get()) g->setEnabled(isOn_);
}

} // namespace spin
