/*
 * Drives the settings screen. A row's handler changes one option, has it stored and applied, then
 * calls refresh(), which rewrites the value texts from the current state, so no row keeps a copy
 * of its own. Rebinding spans several frames: startBinding() names the waiting action in binding_,
 * update() polls for a press, and bindPressed() puts it into the input map and ends the wait.
 * Action::Count in binding_ means that nothing is waiting.
 */
#include "ui/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ColourPalette.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "player/TouchpadTweaking.h"
#include "ui/PlayerOptions.h"

namespace spin {

namespace {

// Rounds to the nearest whole number where a plain cast would cut: 0.349 reads "35%", not "34%".
std::string percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

// Verb phrases, because refresh() joins two of them into one conflict sentence, such as "Space
// steers left and pauses".
const char* actionName(Action a) {
    switch (a) {
    case Action::SteerLeft: return "steers left";
    case Action::SteerRight: return "steers right";
    case Action::Pause: return "pauses";
    case Action::Count: break;
    }
    return "";
}

// A key as its cap reads; SDL's names where they already do ("A", "Space", "Left").
std::string keyName(int code) {
    switch (code) {
    case SDL_SCANCODE_ESCAPE: return "Esc";
    case SDL_SCANCODE_AC_BACK: return "Back";
    case SDL_SCANCODE_RETURN: return "Enter";
    case SDL_SCANCODE_BACKSPACE: return "Backspace";
    default: break;
    }
    const char* n = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    // SDL gives an empty name, not null, for a scancode it cannot name; such a key is shown by its
    // number.
    if (!n || !*n) return "Key " + std::to_string(code);
    const std::string name = n;
    return name.rfind("AC ", 0) == 0 ? name.substr(3) : name; // "AC Home": the phone's Home key
}

// A pad button as a player calls it, not SDL's mapping name ("dpleft").
std::string padButtonName(int code) {
    switch (static_cast<SDL_GameControllerButton>(code)) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B: return "B";
    case SDL_CONTROLLER_BUTTON_X: return "X";
    case SDL_CONTROLLER_BUTTON_Y: return "Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "Guide";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "L3";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "R3";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RB";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Right";
    case SDL_CONTROLLER_BUTTON_MISC1: return "Share";
    case SDL_CONTROLLER_BUTTON_PADDLE1: return "Paddle 1";
    case SDL_CONTROLLER_BUTTON_PADDLE2: return "Paddle 2";
    case SDL_CONTROLLER_BUTTON_PADDLE3: return "Paddle 3";
    case SDL_CONTROLLER_BUTTON_PADDLE4: return "Paddle 4";
    case SDL_CONTROLLER_BUTTON_TOUCHPAD: return "Touchpad";
    default: return "Button " + std::to_string(code);
    }
}

// SDL's vertical stick axes grow downward, so negative means up. The triggers ignore the
// direction, since they travel from zero to positive only.
std::string padAxisName(int code, bool negative) {
    switch (static_cast<SDL_GameControllerAxis>(code)) {
    case SDL_CONTROLLER_AXIS_LEFTX: return negative ? "Left stick left" : "Left stick right";
    case SDL_CONTROLLER_AXIS_LEFTY: return negative ? "Left stick up" : "Left stick down";
    case SDL_CONTROLLER_AXIS_RIGHTX: return negative ? "Right stick left" : "Right stick right";
    case SDL_CONTROLLER_AXIS_RIGHTY: return negative ? "Right stick up" : "Right stick down";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "LT";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "RT";
    default: return "Axis " + std::to_string(code) + (negative ? "-" : "+");
    }
}

} // namespace

// The "Pad " prefix keeps a pad's Left apart from the keyboard's Left in the lists and in the
// conflict line.
std::string SettingsPanel::bindingName(const Binding& b) {
    switch (b.kind) {
    case BindingKind::Key: return keyName(b.code);
    case BindingKind::PadButton: return "Pad " + padButtonName(b.code);
    case BindingKind::PadAxisNegative: return "Pad " + padAxisName(b.code, true);
    case BindingKind::PadAxisPositive: return "Pad " + padAxisName(b.code, false);
    }
    return "?";
}

namespace {

// The next entry after `current` in a list of choices, wrapping round.
template <class T>
T nextOf(const std::vector<T>& choices, T current) {
    auto it = std::find(choices.begin(), choices.end(), current);
    // The increment runs only when the value was found. With the frame caps, 60 gives 120, the
    // last entry 144 wraps to 0, and an unlisted 75 also gives 0. The list must not be empty.
    // Exact comparison suits the render scales, as 0.5, 0.75 and 1 have exact float values.
    return it == choices.end() || ++it == choices.end() ? choices.front() : *it;
}

// An unset reference is skipped, so a panel may leave out a row's text.
void setText(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}

// A switch's value and its button's colours, so that ON and OFF differ at a glance.
void setSwitch(const Ref<Text>& t, bool on, const SettingsPanel::SwitchLook& look) {
    if (!t) return;
    t->text = on ? "ON" : "OFF";
    if (auto* outline = t->gameObject().getComponent<Outline>()) outline->effectColor = look.edge;
    // The button is taken to be the text's direct parent; if the text is nested deeper, the
    // colours go to the wrong object.
    Transform* button = t->transform().parent();
    if (!button) return;
    if (auto* body = button->gameObject().getComponent<Image>()) body->color = look.body;
    if (auto* edge = button->gameObject().getComponent<Shadow>()) edge->effectColor = look.edge;
}

} // namespace

void SettingsPanel::awake() {
    instance = this;
}

void SettingsPanel::onDestroy() {
    // If another panel has registered itself since, its reference is kept.
    if (instance.get() == this) instance.reset();
}

void SettingsPanel::update() {
    // The frame the wait began in may hold the press that began it (Enter on
    // the row): the first key is taken from the frame after.
    if (isBinding() && bindingArmed_) bindPressed();
    // Read again after bindPressed(), so a wait that has just ended also disarms, while one begun
    // since the last update becomes armed for the next.
    bindingArmed_ = isBinding();
    // Asked for again on every frame of the wait, so that focus navigation leaves alone the key
    // that is about to be bound.
    if (isBinding()) FocusNavigator::leaveKeysNextFrame();
}

void SettingsPanel::open() {
    // Drops a wait left over from before, so refresh() shows the row's bindings and not the
    // prompt. The texts are written before the screen is shown.
    binding_ = Action::Count;
    refresh();
    if (screen) screen->setActive(true);
}

void SettingsPanel::close() {
    // Without this, update() would go on waiting and bind a key pressed after the screen had
    // closed.
    binding_ = Action::Count;
    if (screen) screen->setActive(false);
}

bool SettingsPanel::isOpen() const {
    return screen && screen->activeSelf();
}

void SettingsPanel::changeMusic(float delta) {
    // Rounding to hundredths keeps repeated steps of 0.1 from piling up float error, and the clamp
    // turns 0.95 plus 0.1 into 1.
    PlayerOptions::musicVolume = math::clamp01(std::round((PlayerOptions::musicVolume + delta) * 100) / 100);
    PlayerOptions::save();
    refresh();
}

void SettingsPanel::changeSound(float delta) {
    // With mute on, the new level is still stored and shown, but apply() holds the mixer at 0.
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

void SettingsPanel::cyclePalette() {
    // The palette is kept by colourpalette and not in a PlayerOptions field, so
    // PlayerOptions::save() has no part in this.
    colourpalette::set(colourpalette::next(colourpalette::current()));
    refresh();
}

void SettingsPanel::toggleAdsOff() {
    PlayerOptions::adsOff = !PlayerOptions::adsOff;
    PlayerOptions::save();
    refresh();
}

void SettingsPanel::startBinding(Action a) {
    binding_ = a;
    // Needed even if another row was already waiting and armed: the press that chose this row must
    // not become its binding.
    bindingArmed_ = false;
    refresh();
}

void SettingsPanel::resetBindings() {
    binding_ = Action::Count;
    Input::map().resetDefaults();
    // The defaults are stored as an ordinary list, so the next load() reads them back like any
    // custom set.
    PlayerOptions::saveBindings();
    refresh();
}

// The press that opened the wait (a click) is not a key, so the first key or
// pad button after it is taken. Esc cancels: it stays the fixed way out, Pause
// keeps it whatever else is bound.
void SettingsPanel::bindPressed() {
    Binding pressed{};
    // Nothing suitable was pressed this frame; the wait goes on.
    if (!Input::pressedBinding(binding_, pressed)) return;
    if (pressed.kind == BindingKind::Key && pressed.code == SDL_SCANCODE_ESCAPE) {
        binding_ = Action::Count;
        refresh();
        return;
    }
    InputMap& map = Input::map();
    // Keeps every binding except this action's bindings of the pressed kind. If an action has the
    // keys Left and A and the pad button LB, pressing Q leaves it with Q and LB. Other actions
    // keep the same input if they use it, and refresh() then reports the clash.
    std::vector<Binding> kept;
    for (const Binding& b : map.bindings())
        if (b.action != binding_ || b.kind != pressed.kind) kept.push_back(b);
    kept.push_back(pressed);
    map.setBindings(std::move(kept));
    PlayerOptions::saveBindings();
    // Has to come before refresh(), which would otherwise still print the prompt in this row.
    binding_ = Action::Count;
    refresh();
}

void SettingsPanel::refresh() {
    setText(musicText, percent(PlayerOptions::musicVolume));
    setText(soundText, percent(PlayerOptions::soundVolume));
    // Picks the colours along with the state, so a switch's word and its look cannot disagree.
    auto onOff = [this](const Ref<Text>& t, bool on) { setSwitch(t, on, on ? onLook : offLook); };
    onOff(muteText, PlayerOptions::mute);
    onOff(fullscreenText, PlayerOptions::fullscreen);
    onOff(vsyncText, PlayerOptions::vsync);
    setText(capText, PlayerOptions::frameRateCap > 0 ? std::to_string(PlayerOptions::frameRateCap) + " FPS" : "NONE");
    setText(scaleText, PlayerOptions::renderScale > 0 ? percent(PlayerOptions::renderScale) : "AUTO");
    onOff(shakeText, PlayerOptions::reducedShake);
    setText(paletteText, colourpalette::label(colourpalette::current()));
    onOff(focusText, PlayerOptions::pauseOnFocusLoss);
    onOff(rumbleText, PlayerOptions::rumble);
    // Inverted: the option says that ads are off, while the row shows whether they are on.
    onOff(adsText, !PlayerOptions::adsOff);
    if (sensitivity) sensitivity->DisplayTouchpadValue();

    const InputMap& map = Input::map();
    std::string conflicts;
    // Counts on the actions being numbered from 0 up to Count without gaps, since the same number
    // indexes bindingTexts.
    for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
        const auto a = static_cast<Action>(i);
        std::string names;
        // With no wait under way binding_ is Count, which the loop never reaches, so no row shows
        // the prompt.
        if (a == binding_) {
            names = "Press a key or pad button...";
        } else {
            // Keys first, then pad buttons; the sticks always steer and are not listed.
            for (BindingKind kind : {BindingKind::Key, BindingKind::PadButton})
                for (const Binding& b : map.bindingsOf(a))
                    if (b.kind == kind) names += (names.empty() ? "" : ", ") + bindingName(b);
        }
        const Ref<Text>& shown = bindingTexts[static_cast<std::size_t>(i)];
        setText(shown, names);
        // The second argument is the smallest size allowed, two thirds of the normal one: 24 for
        // the default 36.
        if (shown) shown->fitSize(bindingFontSize, bindingFontSize * 2 / 3); // long lists take a smaller size
    }
    // One input on two actions: both happen when it is pressed.
    const auto& all = map.bindings();
    // Starting j after i visits each pair once, so an input shared by two actions is reported once
    // and one shared by three gives three phrases. An input listed twice for the same action is no
    // conflict, nor are the two directions of one axis, as their kinds differ.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if (all[i].kind == all[j].kind && all[i].code == all[j].code && all[i].action != all[j].action)
                conflicts += (conflicts.empty() ? "" : "; ") + bindingName(all[i]) + " " + actionName(all[i].action) +
                             " and " + actionName(all[j].action);
    // Written even when empty, which clears a conflict that has just been resolved.
    setText(conflictText, conflicts);
}

} // namespace spin
