#pragma once
// The device the game runs on: which platform it is, and vibration. On a
// desktop, vibration rumbles every gamepad that can; the count of requests
// is kept so that tests can see them.
#include <string_view>

namespace spin {

enum class DevicePlatform { Desktop, IPhone, Android };

class Device {
public:
    // The platform of this build (Desktop here), or the one set by setPlatform.
    static DevicePlatform platform();
    // Overrides the platform (tests); reset by Engine::reset.
    static void setPlatform(DevicePlatform p);
    // The platform's name as logged: "Desktop", "iPhone" or "Android".
    static std::string_view platformName();

    // The frame rate the game asks for (windowed runs with vsync may run faster or slower).
    static void setTargetFrameRate(int fps);
    static int targetFrameRate();

    // One short vibration: gamepad rumble where present.
    static void vibrate();
    // Vibrations asked for since start-up (or the last engine reset).
    static int vibrationCount();
};

} // namespace spin
