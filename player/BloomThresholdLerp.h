#pragma once
// One pulse of the camera bloom's threshold each time this is enabled, with
// the threshold colour held at toColour while it runs and put back to
// fromColour at its end.
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "player/BloomLerp.h"

namespace spin {

class BloomThresholdLerp : public Component {
public:
    float minRange = 0;
    float maxRange = 1;
    float direction = 0.1f;
    float fadeInSpeed = 12;
    float fadeOutSpeed = 12;
    bool goneMin = false;
    bool goneMax = false;
    float tempFadeSpeed = 12;
    Color fromColour = Color::white();
    Color toColour = Color::white();

    void onEnable() override;
    void update() override;
};

} // namespace spin
