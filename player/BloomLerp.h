#pragma once
// One pulse of the camera bloom's intensity each time this is enabled: up
// from minRange to maxRange, back down, then it disables itself.
#include "platform/core/Component.h"

namespace spin {

// One pulse, shared by the intensity and threshold pulses: both keep the
// same fields (minRange, maxRange, direction, fadeInSpeed, fadeOutSpeed,
// goneMin, goneMax, tempFadeSpeed) and the pulse works on them in place.
template <class Pulse>
void beginBloomPulse(Pulse& p) {
    // A pulse switched off on its way down left the falling direction and
    // the fade-out speed in place; put the rise back, or the new pulse would
    // start by falling below its minimum and never end.
    if (p.goneMax) {
        p.direction = 0.1f;
        p.fadeInSpeed = p.tempFadeSpeed;
    }
    p.goneMin = p.goneMax = false;
    p.tempFadeSpeed = p.fadeInSpeed;
}

// Advances `value` by one frame of `dt`; true when the pulse is over.
template <class Pulse>
bool advanceBloomPulse(Pulse& p, float& value, float dt) {
    value += p.direction * dt * p.fadeInSpeed;
    if (value >= p.maxRange && !p.goneMax && !p.goneMin) p.goneMax = true;
    if (!p.goneMax) return false;
    p.direction = -0.1f;
    p.fadeInSpeed = p.fadeOutSpeed;
    if (value > p.minRange) return false;
    p.goneMin = true;
    p.goneMax = false;
    p.direction = 0.1f;
    p.fadeInSpeed = p.tempFadeSpeed;
    value = p.minRange;
    return true;
}

class BloomLerp : public Component {
public:
    float minRange = 0;
    float maxRange = 1;
    float direction = 0.1f;
    float fadeInSpeed = 12;
    float fadeOutSpeed = 12;
    bool goneMin = false;
    bool goneMax = false;
    float tempFadeSpeed = 12;

    void onEnable() override;
    void update() override;
};

} // namespace spin
