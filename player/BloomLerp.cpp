/*
 * Runs the shared pulse directly on the live Bloom's intensity; while no Bloom exists the pulse
 * stands still and the component stays enabled.
 */
#include "player/BloomLerp.h"

#include "platform/core/Time.h"
#include "platform/render/Bloom.h"

namespace spin {

void BloomLerp::onEnable() {
    beginBloomPulse(*this);
    if (Bloom* b = Bloom::instance.get().get()) b->bloomIntensity = minRange;
}

void BloomLerp::update() {
    Bloom* b = Bloom::instance.get().get();
    if (!b) return;
    const bool done = advanceBloomPulse(*this, b->bloomIntensity, Time::deltaTime);
    if (done) setEnabled(false);
}

} // namespace spin
