#include "player/BloomThresholdLerp.h"

#include "platform/core/Time.h"
#include "platform/render/Bloom.h"

namespace spin {

void BloomThresholdLerp::load() {
    pulse_ = {minRange, maxRange, direction, fadeInSpeed, fadeOutSpeed, goneMin, goneMax, tempFadeSpeed};
}

void BloomThresholdLerp::save() {
    direction = pulse_.direction;
    fadeInSpeed = pulse_.fadeInSpeed;
    goneMin = pulse_.goneMin;
    goneMax = pulse_.goneMax;
    tempFadeSpeed = pulse_.tempFadeSpeed;
}

void BloomThresholdLerp::onEnable() {
    load();
    pulse_.begin();
    save();
    if (Bloom* b = Bloom::instance.get().get()) {
        b->bloomThreshold = minRange;
        b->bloomThresholdColor = toColour;
    }
}

void BloomThresholdLerp::update() {
    Bloom* b = Bloom::instance.get().get();
    if (!b) return;
    b->bloomThresholdColor = toColour;
    load();
    const bool done = pulse_.advance(b->bloomThreshold, Time::deltaTime);
    save();
    if (!done) return;
    b->bloomThresholdColor = fromColour;
    setEnabled(false);
}

} // namespace spin
