#pragma once
// The settings screen: a canvas of its own over every other one, hidden until
// a gear button (on the home view and on the pause screen) opens it.
namespace spin {

class Transform;
class Touchpad;
class SettingsPanel;

namespace buttons {
inline constexpr const char* SETTINGS = "SettingsButton";
inline constexpr const char* SETTINGS_DONE = "SettingsDoneButton";
} // namespace buttons

// Builds the screen under `root`; `pad` is the steering pad its sensitivity row tunes.
SettingsPanel* buildSettingsScreen(Transform* root, Touchpad* pad);

} // namespace spin
