#pragma once
// The steering pad: an interface element under the lower screen that turns a
// finger's (or mouse's, or the keyboard's and gamepad's) sideways movement
// into one value per frame, the wanted side speed. The value is the latest
// drag event's horizontal pixel delta times `speed`, and drops to 0 in the
// first frame without a drag event, so steering speed follows finger speed.
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace spin {

class Touchpad : public Component, public PointerDownHandler, public PointerUpHandler, public DragHandler {
public:
    float speed = 1;           // side speed per pixel of drag per event
    bool isPressed = false;    // a pointer is down on the pad
    float horizontalValue = 0; // the current steering value
    bool isDragged = false;    // a drag event arrived since the last frame step

    float HorizontalValue() const { return horizontalValue; }
    bool IsPressed() const { return isPressed; }

    // Platform default sensitivity: 5 on iPhone, 3 on Android, else unchanged.
    void start() override;
    // Drops the value to 0 when no drag event arrived since the last frame.
    void update() override;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
};

} // namespace spin
