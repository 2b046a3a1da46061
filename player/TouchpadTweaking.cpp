/*
 * Keeps one sensitivity in three places: the stored key, the pad's live speed and the label. A
 * press changes the live speed, stores it and then redraws the label, which reads the store, so
 * storing has to come first.
 */
#include "player/TouchpadTweaking.h"

#include <cstdio>
#include <string>

#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "player/Touchpad.h"

namespace spin {
namespace {
// Shortest decimal form: 3, 3.5, -0.5.
std::string shortest(float v) {
    char buf[32];
    // %g drops trailing zeros: 3.0 prints as 3.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
} // namespace

void TouchpadTweaking::start() {
    DisplayTouchpadValue();
    const float value = GetTouchpadValue();
    // With nothing stored yet, the read gave the default, and this call writes it to the store as
    // well as to the pad.
    SetTouchpadValue(value);
    Log::info("Touchpad Final : " + shortest(value));
}

void TouchpadTweaking::IncreaseTouchpadValue() {
    if (!touchpad) return;
    touchpad->speed += touchpadAddendValue;
    keys::touchpadValue.set(touchpad->speed);
    DisplayTouchpadValue();
}

void TouchpadTweaking::DecreaseTouchpadValue() {
    if (!touchpad) return;
    touchpad->speed -= touchpadAddendValue;
    keys::touchpadValue.set(touchpad->speed);
    DisplayTouchpadValue();
}

float TouchpadTweaking::GetTouchpadValue() const {
    return keys::touchpadValue.get();
}

void TouchpadTweaking::SetTouchpadValue(float value) {
    keys::touchpadValue.set(value);
    if (touchpad) touchpad->speed = value;
}

void TouchpadTweaking::DisplayTouchpadValue() {
    if (touchpadText) touchpadText->text = shortest(GetTouchpadValue());
}

} // namespace spin
