#pragma once
// The player's own choices from the settings screen, kept in stored
// preferences so they survive a restart, and applied to the engine the
// moment they change: sound volumes, key and gamepad bindings, rumble,
// window mode and pacing, render scale, camera shake, focus pausing and
// the colour palette.
// The steering sensitivity is the pad's own stored value (keys::touchpadValue).
#include <string>
#include <vector>

#include "platform/core/Statics.h"
#include "platform/input/InputMap.h"

namespace spin {

class PlayerOptions {
public:
    static inline Static<float> musicVolume{1};
    static inline Static<float> soundVolume{1};
    static inline Static<bool> mute{false};
    static inline Static<bool> fullscreen{false};
    static inline Static<bool> vsync{true};
    static inline Static<int> frameRateCap{0};  // 0: no cap beyond the game's own
    static inline Static<float> renderScale{0}; // 0: the game's choice for this machine (autoRenderScale)
    // The 3D resolution the game picks when the player has not: small on a
    // software renderer, full on a graphics card (set at start-up).
    static inline Static<float> autoRenderScale{0.35f};
    static inline Static<bool> reducedShake{false};
    static inline Static<bool> pauseOnFocusLoss{true};
    static inline Static<bool> rumble{true};
    static inline Static<bool> adsOff{false}; // no banner, no interstitials: the ad component reads it

    // Frame-rate caps offered, in order (0 = none).
    static const std::vector<int>& frameRateCaps();
    // Render scales offered, in order (0 = the renderer's default).
    static const std::vector<float>& renderScales();
    // How much of a camera shake is kept with reduced shake on.
    static constexpr float reducedShakeFactor = 0.25f;

    // Reads every stored choice and applies it (the game binary calls it at start).
    static void load();
    // Pushes the current values to the mixer, input, window and settings.
    static void apply();
    // Stores the current values, then applies them.
    static void save();

    // Key and gamepad bindings as stored text ("action:kind:code" joined by ',').
    static std::string encodeBindings(const std::vector<Binding>& bindings);
    // False (and `out` untouched) when the text is not a list of valid bindings.
    static bool decodeBindings(const std::string& text, std::vector<Binding>& out);
    // Stores the input map's current bindings.
    static void saveBindings();

    // A shake strength after the player's reduced-shake choice.
    static float shakeScale() { return reducedShake ? reducedShakeFactor : 1.0f; }
};

} // namespace spin
