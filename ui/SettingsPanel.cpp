#include "ui/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/ui/Text.h"
#include "player/TouchpadTweaking.h"
#include "ui/PlayerOptions.h"

namespace spin {

namespace {

const char* onOff(bool on) {
    return on ? "ON" : "OFF";
}

std::string percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

const char* actionName(Action a) {
    switch (a) {
    case Action::SteerLeft: return "steers left";
    case Action::SteerRight: return "steers right";
    case Action::Pause: return "pauses";
    case Action::Count: break;
    }
    return "";
}

std::string bindingName(const Binding& b) {
    switch (b.kind) {
    case BindingKind::Key: {
        const char* n = SDL_GetScancodeName(static_cast<SDL_Scancode>(b.code));
        return n && *n ? n : "Key " + std::to_string(b.code);
    }
    case BindingKind::PadButton: {
        const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b.code));
        return std::string("Pad ") + (n ? n : std::to_string(b.code));
    }
    case BindingKind::PadAxisNegative:
    case BindingKind::PadAxisPositive: {
        const char* n = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(b.code));
        return std::string("Pad ") + (n ? n : "axis") + (b.kind == BindingKind::PadAxisNegative ? "-" : "+");
    }
    }
    return "?";
}

// The next entry after `current` in a list of choices, wrapping round.
template <class T>
T nextOf(const std::vector<T>& choices, T current) {
    auto it = std::find(choices.begin(), choices.end(), current);
    return it == choices.end() || ++it == choices.end() ? choices.front() : *it;
}

void setText(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}

} // namespace

void SettingsPanel::awake() {
    instance = this;
}

void SettingsPanel::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void SettingsPanel::update() {
    if (isBinding()) bindPressed();
}

void SettingsPanel::open() {
    binding_ = Action::Count;
    refresh();
    if (screen) screen->setActive(true);
}

void SettingsPanel::close() {
    binding_ = Action::Count;
    if (screen) screen->setActive(false);
}

bool SettingsPanel::isOpen() const {
    return screen && screen->activeSelf();
}

void SettingsPanel::changeMusic(float delta) {
    PlayerOptions::musicVolume = math::clamp01(std::round((PlayerOptions::musicVolume + delta) * 100) / 100);
    PlayerOptions::save();
    refresh();
}

void SettingsPanel::changeSound(float delta) {
    PlayerOptions::soundVolume = math::clamp01(std::round((PlayerOptions::soundVolume + delta) * 100) / 100);
    PlayerOptions::save();
    refresh();
}

void SettingsPanel::toggleMute() {
    PlayerOptions::mute = !PlayerOptions::mute;
    PlayerOptions::save();
    refresh();
}

void SettingsPanel::toggleFullscreen() {
    PlayerOptions::fullscreen = !PlayerOptions::fullscreen;
    PlayerOptions::save();
    refresh();
}

void SettingsPanel::toggleVsync() {
    PlayerOptions::vsync = !PlayerOptions::vsync;
    PlayerOptions::save();
    refresh();
}

void SettingsPanel::cycleFrameRateCap() {
    PlayerOptions::frameRateCap = nextOf(PlayerOptions::frameRateCaps(), PlayerOptions::frameRateCap.get());
    PlayerOptions::save();
    refresh();
}

void SettingsPanel::cycleRenderScale() {
    PlayerOptions::renderScale = nextOf(PlayerOptions::renderScales(), PlayerOptions::renderScale.get());
    PlayerOptions::save();
    refresh();
}

void SettingsPanel::toggleReducedShake() {
    PlayerOptions::reducedShake = !PlayerOptions::reducedShake;
    PlayerOptions::save();
    refresh();
}

void SettingsPanel::togglePauseOnFocusLoss() {
    PlayerOptions::pauseOnFocusLoss = !PlayerOptions::pauseOnFocusLoss;
    PlayerOptions::save();
    refresh();
}

void SettingsPanel::toggleRumble() {
    PlayerOptions::rumble = !PlayerOptions::rumble;
    PlayerOptions::save();
    refresh();
}

void SettingsPanel::toggleAdsOff() {
    PlayerOptions::adsOff = !PlayerOptions::adsOff;
    PlayerOptions::save();
    refresh();
}

void SettingsPanel::startBinding(Action a) {
    binding_ = a;
    refresh();
}

void SettingsPanel::resetBindings() {
    binding_ = Action::Count;
    Input::map().resetDefaults();
    PlayerOptions::saveBindings();
    refresh();
}

// The press that opened the wait (a click) is not a key, so the first key or
// pad button after it is taken. Esc cancels unless Pause itself is being bound.
void SettingsPanel::bindPressed() {
    Binding pressed{};
    if (!Input::pressedBinding(binding_, pressed)) return;
    if (pressed.kind == BindingKind::Key && pressed.code == SDL_SCANCODE_ESCAPE && binding_ != Action::Pause) {
        binding_ = Action::Count;
        refresh();
        return;
    }
    InputMap& map = Input::map();
    std::vector<Binding> kept;
    for (const Binding& b : map.bindings())
        if (b.action != binding_ || b.kind != pressed.kind) kept.push_back(b);
    kept.push_back(pressed);
    map.setBindings(std::move(kept));
    PlayerOptions::saveBindings();
    binding_ = Action::Count;
    refresh();
}

void SettingsPanel::refresh() {
    setText(musicText, percent(PlayerOptions::musicVolume));
    setText(soundText, percent(PlayerOptions::soundVolume));
    setText(muteText, onOff(PlayerOptions::mute));
    setText(fullscreenText, onOff(PlayerOptions::fullscreen));
    setText(vsyncText, onOff(PlayerOptions::vsync));
    setText(capText, PlayerOptions::frameRateCap > 0 ? std::to_string(PlayerOptions::frameRateCap) + " FPS" : "NONE");
    setText(scaleText, PlayerOptions::renderScale > 0 ? percent(PlayerOptions::renderScale) : "AUTO");
    setText(shakeText, onOff(PlayerOptions::reducedShake));
    setText(focusText, onOff(PlayerOptions::pauseOnFocusLoss));
    setText(rumbleText, onOff(PlayerOptions::rumble));
    setText(adsText, PlayerOptions::adsOff ? "OFF" : "ON");
    if (sensitivity) sensitivity->DisplayTouchpadValue();

    const InputMap& map = Input::map();
    std::string conflicts;
    for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
        const auto a = static_cast<Action>(i);
        std::string names;
        if (a == binding_) {
            names = "Press a key or pad button...";
        } else {
            // Keys first, then pad buttons; the sticks always steer and are not listed.
            for (BindingKind kind : {BindingKind::Key, BindingKind::PadButton})
                for (const Binding& b : map.bindingsOf(a))
                    if (b.kind == kind) names += (names.empty() ? "" : ", ") + bindingName(b);
        }
        setText(bindingTexts[static_cast<std::size_t>(i)], names);
    }
    // One input on two actions: both happen when it is pressed.
    const auto& all = map.bindings();
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if (all[i].kind == all[j].kind && all[i].code == all[j].code && all[i].action != all[j].action)
                conflicts += (conflicts.empty() ? "" : "; ") + bindingName(all[i]) + " " + actionName(all[i].action) +
                             " and " + actionName(all[j].action);
    setText(conflictText, conflicts);
}

} // namespace spin
