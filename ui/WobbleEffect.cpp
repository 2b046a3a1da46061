/*
 * Two tweens start each other on completion, both aiming at scales derived from the one saved in
 * start, so the size does not drift.
 */
#include "ui/WobbleEffect.h"

#include "platform/tween/Tween.h"

namespace spin {

void WobbleEffect::start() {
    actualScale = transform().localScale();
    scaleIn();
}

void WobbleEffect::scaleIn() {
    // Recomputed each cycle, so a changed wobbleAmount applies from the next rise.
    wobbleScale = actualScale * wobbleAmount;
    Tween::scaleTo(transform(), wobbleScale, dur).ease(Ease::InOutSine).link(this).onComplete([this] { scaleOut(); });
}

void WobbleEffect::scaleOut() {
    Tween::scaleTo(transform(), actualScale, dur).ease(Ease::InOutSine).link(this).onComplete([this] { scaleIn(); });
}

} // namespace spin
