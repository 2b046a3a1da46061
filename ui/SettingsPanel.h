#pragma once
// The settings screen's behaviour: each row's buttons change one of the
// player's options, store it and apply it at once, and the row's value text
// follows. A binding row waits for the next key or pad button and binds it to
// its action (Esc cancels); a key that drives two actions is shown as such.
#include <array>
#include <string>

#include "core/StoredKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/InputMap.h"
#include "platform/math/Math.h"

namespace spin {

class GameObject;
class Text;
class TouchpadTweaking;

class SettingsPanel : public Component {
public:
    static inline Ref<SettingsPanel> instance;

    Ref<GameObject> screen; // the overlay shown while open
    Ref<Text> musicText, soundText, muteText, fullscreenText, vsyncText, capText, scaleText, shakeText, paletteText,
        focusText, rumbleText, adsText, conflictText;
    std::array<Ref<Text>, static_cast<int>(Action::Count)> bindingTexts;
    Ref<TouchpadTweaking> sensitivity; // the steering row (stores keys::touchpadValue)
    float volumeStep = 0.1f;
    int bindingFontSize = 36; // the key lists' size; a long list shrinks to fit its row

    // The colours of a switch's button (its value text is the button's child).
    struct SwitchLook {
        Color body = Color::white();
        Color edge = Color::black();
    };
    SwitchLook onLook, offLook;

    // A key, pad button or stick direction as a player reads it ("Esc", "Pad Left").
    static std::string bindingName(const Binding& b);

    void awake() override;
    void onDestroy() override;
    void update() override;

    void open();
    void close();
    bool isOpen() const;

    void changeMusic(float delta);
    void changeSound(float delta);
    void toggleMute();
    void toggleFullscreen();
    void toggleVsync();
    void cycleFrameRateCap();
    void cycleRenderScale();
    void toggleReducedShake();
    // Standard, red-green safe, blue-yellow safe, and round again.
    void cyclePalette();
    void togglePauseOnFocusLoss();
    void toggleRumble();
    void toggleAdsOff();
    // The next key or pad button pressed becomes `a`'s binding of its kind.
    void startBinding(Action a);
    bool isBinding() const { return binding_ != Action::Count; }
    void resetBindings();

    // Writes every value text from the current options.
    void refresh();

private:
    void bindPressed();
    Action binding_ = Action::Count;
    bool bindingArmed_ = false; // the wait has seen a frame's end, so a key now is a new press
};

} // namespace spin
