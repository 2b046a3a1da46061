#pragma once
// The bloom image effect of a camera: bright parts of the picture and the
// glow colours of materials bleed light into their surroundings. Put it on
// the camera it should affect; the game reaches it through `instance`.
//
// A pixel contributes max(colour - threshold x thresholdColor, 0) per
// channel, plus its material's glow colour; the sum is blurred and added
// back, scaled by the intensity. Intensity 0 or a disabled component is no bloom.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/math/Math.h"

namespace spin {

class Bloom : public Component {
public:
    float bloomIntensity = 1.0f;
    float bloomThreshold = 0.6f;
    Color bloomThresholdColor = Color::white();
    // Spread of the blur in pixels of the half-size picture.
    float blurSpread = 1.5f;

    // The bloom of the main camera (the last one created).
    static inline Static<Ref<Bloom>> instance{};

    void awake() override { instance = Ref<Bloom>(this); }
    void onDestroy() override {
        if (instance.get().get() == this) instance = Ref<Bloom>();
    }
};

} // namespace spin
