/*
 * Pointer events are reduced to two actions, press and release, which tween the button away from
 * its stored rest position or scale and back again. Each action stops the running tween first, so
 * the two do not compete. The shadow, if there is one, is off while the button is pressed. Start
 * has to record the rest values before any press uses them.
 */
#include "ui/ButtonEffect.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Shadow.h"

namespace spin {

// The press tweens run on real time so that buttons of the pause screen
// (time scale 0) still move under the finger.
void ButtonEffect::start() {
    actualScale = transform().localScale();
    actualPos = transform().localPosition();
    // Turning the sign here lets both move effects share one path: 10 becomes -10, and the press
    // still adds it to y.
    if (effectType == EffectType::moveDown) moveValue = -moveValue;
    if (!shadow) shadow = gameObject().getComponent<Shadow>();
    isShadowEffectPresent = static_cast<bool>(shadow);
}

// A resized window lays anchored buttons out anew, so a button at rest takes
// its place again as the rest position before it moves.
void ButtonEffect::pressEffect() {
    switch (effectType) {
    case EffectType::moveDown:
    case EffectType::moveUp:
        if (resting_) actualPos = transform().localPosition();
        resting_ = false;
        Tween::stop(transform());
        Tween::moveTo(transform(), {actualPos.x, actualPos.y + moveValue, actualPos.z}, PRESS_TIME)
            .local()
            .ease(Ease::Linear)
            .realTime();
        break;
    case EffectType::zoomIn:
    case EffectType::zoomOut:
        Tween::stop(transform());
        // The factor applies to the stored scale, not the current one, so repeated presses do not
        // add up: a scale of 1 goes to 1.2 each time.
        Tween::scaleTo(transform(), actualScale * (effectType == EffectType::zoomIn ? 1.2f : 0.9f), PRESS_TIME)
            .ease(Ease::Linear)
            .realTime();
        break;
    case EffectType::none: break;
    }
    if (isShadowEffectPresent && shadow) shadow->setEnabled(false);
}

void ButtonEffect::releaseEffect() {
    switch (effectType) {
    case EffectType::moveDown:
    case EffectType::moveUp:
        Tween::stop(transform());
        // The button counts as resting again only when this move completes. A press halfway back
        // therefore keeps the earlier actualPos instead of taking a half-moved place as rest.
        Tween::moveTo(transform(), actualPos, PRESS_TIME)
            .local()
            .ease(Ease::Linear)
            .realTime()
            .link(this)
            .onComplete([this] { resting_ = true; });
        break;
    case EffectType::zoomIn:
    case EffectType::zoomOut:
        Tween::stop(transform());
        Tween::scaleTo(transform(), actualScale, PRESS_TIME).ease(Ease::Linear).realTime();
        break;
    case EffectType::none: break;
    }
    if (isShadowEffectPresent && shadow) shadow->setEnabled(true);
}

void ButtonEffect::onPointerDown(const PointerEvent&) {
    isButtonClicked = 1;
    pressEffect();
}

void ButtonEffect::onPointerUp(const PointerEvent&) {
    isButtonClicked = 0;
    releaseEffect();
}

void ButtonEffect::onPointerClick(const PointerEvent&) {
    // A release that follows another one aims at the same rest values, so repeating it does no
    // harm.
    releaseEffect();
}

void ButtonEffect::onPointerExit(const PointerEvent&) {
    // isButtonClicked stays 1 here, so a pointer still held down presses the button again when it
    // comes back.
    releaseEffect();
}

void ButtonEffect::onBeginDrag(const PointerEvent&) {
    pressEffect();
}

void ButtonEffect::onPointerEnter(const PointerEvent&) {
    if (isButtonClicked == 1) pressEffect();
}

} // namespace spin
