#pragma once
// A control that raises onClick when a press and release land on it while it is interactable.
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace spin {

class Button : public Selectable, public PointerClickHandler {
public:
    Event<> onClick;
    // Told of every click that raises onClick (a run recorder notes the taps).
    static inline void (*clickObserver)(Button&) = nullptr;

    // Clicks from code (a harness pressing a named button); ignored when not interactable.
    void click();
    void onPointerClick(const PointerEvent& e) override { click(); }
};

} // namespace spin
