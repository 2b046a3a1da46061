#pragma once
// One pulse of the camera bloom's intensity each time this is enabled: up
// from minRange to maxRange, back down, then it disables itself.
#include "platform/core/Component.h"

namespace spin {

// The state of one pulse, shared by the intensity and threshold pulses.
struct BloomPulseState {
    float minRange = 0;
    float maxRange = 1;
    float direction = 0.1f;
    float fadeInSpeed = 12;
    float fadeOutSpeed = 12;
    bool goneMin = false;
    bool goneMax = false;
    float tempFadeSpeed = 12;

    void begin();
    // Advances `value` by one frame of `dt`; true when the pulse is over.
    bool advance(float& value, float dt);
};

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

private:
    BloomPulseState pulse_;
    void load();
    void save();
};

} // namespace spin
