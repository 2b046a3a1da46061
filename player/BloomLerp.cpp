#include "player/BloomLerp.h"

#include "platform/core/Time.h"
#include "platform/render/Bloom.h"

namespace spin {

void BloomPulseState::begin() {
    goneMin = goneMax = false;
    tempFadeSpeed = fadeInSpeed;
}

bool BloomPulseState::advance(float& value, float dt) {
    value += direction * dt * fadeInSpeed;
    if (value >= maxRange && !goneMax && !goneMin) goneMax = true;
    if (!goneMax) return false;
    direction = -0.1f;
    fadeInSpeed = fadeOutSpeed;
    if (value > minRange) return false;
    goneMin = true;
    goneMax = false;
    direction = 0.1f;
    fadeInSpeed = tempFadeSpeed;
    value = minRange;
    return true;
}

void BloomLerp::load() {
    pulse_ = {minRange, maxRange, direction, fadeInSpeed, fadeOutSpeed, goneMin, goneMax, tempFadeSpeed};
}

void BloomLerp::save() {
    direction = pulse_.direction;
    fadeInSpeed = pulse_.fadeInSpeed;
    goneMin = pulse_.goneMin;
    goneMax = pulse_.goneMax;
    tempFadeSpeed = pulse_.tempFadeSpeed;
}

void BloomLerp::onEnable() {
    load();
    pulse_.begin();
    save();
    if (Bloom* b = Bloom::instance.get().get()) b->bloomIntensity = minRange;
}

void BloomLerp::update() {
    Bloom* b = Bloom::instance.get().get();
    if (!b) return;
    load();
    const bool done = pulse_.advance(b->bloomIntensity, Time::deltaTime);
    save();
    if (done) setEnabled(false);
}

} // namespace spin
