/*
 * Runs the shared pulse on the live Bloom's threshold and wraps a colour change around it.
 */
#include "player/BloomThresholdLerp.h"

#include "platform/core/Time.h"
#include "platform/render/Bloom.h"

namespace spin {

void BloomThresholdLerp::onEnable() {
    beginBloomPulse(*this);
    if (Bloom* b = Bloom::instance.get().get()) {
        b->bloomThreshold = minRange;
        b->bloomThresholdColor = toColour;
    }
}

void BloomThresholdLerp::update() {
    Bloom* b = Bloom::instance.get().get();
    if (!b) return;
    // Written again each frame, so the colour also holds when the Bloom appeared only after
    // onEnable().
    b->bloomThresholdColor = toColour;
    const bool done = advanceBloomPulse(*this, b->bloomThreshold, Time::deltaTime);
    if (!done) return;
    b->bloomThresholdColor = fromColour;
    setEnabled(false);
}

} // namespace spin
