/*
 * Turns pointer events into a steering value for others to read: drags write it between frames,
 * and update decides once per frame whether it still stands.
 */
#include "player/Touchpad.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/services/Device.h"

namespace spin {

void Touchpad::start() {
    const DevicePlatform p = Device::platform();
    if (p == DevicePlatform::IPhone) speed = 5;
    if (p == DevicePlatform::Android) speed = 3;
    if (p != DevicePlatform::Desktop) Log::info("Touchpad : " + std::string(Device::platformName()));
}

void Touchpad::update() {
    if (!isDragged) horizontalValue = 0;
    // Cleared after the test, so a drag arriving before the next update keeps its value through
    // that update.
    isDragged = false;
}

void Touchpad::onPointerDown(const PointerEvent&) {
    isPressed = true;
}

void Touchpad::onPointerUp(const PointerEvent&) {
    isPressed = false;
    horizontalValue = 0;
}

void Touchpad::onDrag(const PointerEvent& e) {
    isDragged = true;
    horizontalValue = e.delta.x * speed;
}

} // namespace spin
