/*
 * Keeps the platform, target frame rate and vibration count in statics that the Device calls read
 * and write; vibrate also passes a rumble on to Input.
 */
#include "platform/services/Device.h"

#include "platform/core/Statics.h"
#include "platform/input/Input.h"

namespace spin {
namespace {
Static<DevicePlatform> platformOverride{DevicePlatform::Desktop};
Static<int> vibrations{0};
Static<int> frameRate{-1};
} // namespace

DevicePlatform Device::platform() {
    return platformOverride;
}
void Device::setPlatform(DevicePlatform p) {
    platformOverride = p;
}

std::string_view Device::platformName() {
    switch (platform()) {
    case DevicePlatform::IPhone: return "iPhone";
    case DevicePlatform::Android: return "Android";
    case DevicePlatform::Desktop: break;
    }
    return "Desktop";
}

void Device::setTargetFrameRate(int fps) {
    frameRate = fps;
}
int Device::targetFrameRate() {
    return frameRate;
}

void Device::vibrate() {
    // Counted ahead of the rumble, so the count rises whether or not a gamepad is there.
    vibrations = vibrations + 1;
    Input::rumble(0.6f, 0.9f, 250);
}

int Device::vibrationCount() {
    return vibrations;
}

} // namespace spin
