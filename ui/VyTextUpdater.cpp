/*
 * Shows a score in the text on its own object, with `number` choosing which one, and makes one
 * kind of label bounce when its score changes.
 */
#include "ui/VyTextUpdater.h"

#include <string>

#include "core/NumberText.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "ui/Monitor.h"

namespace spin {

void VyTextUpdater::start() {
    textComponent = gameObject().getComponent<Text>();
    ActualScale = transform().localScale();
    fadeFlag = -1;
    // Starting from the present score keeps the label from bouncing on its first frame.
    lastScore_ = Monitor::score;
    if (number == 1000 && textComponent) textComponent->text = "Select it";
}

void VyTextUpdater::update() {
    if (!textComponent) return;
    switch (number) {
    case 1: show(Monitor::score); break;
    case 2: show(Monitor::bestScore); break;
    case 2000:
        show(Monitor::score);
        if (Monitor::score != lastScore_) {
            lastScore_ = Monitor::score;
            bounce();
        }
        break;
    default: break;
    }
}

// Writes only on a change, so a steady label costs no string work.
void VyTextUpdater::show(std::int32_t value) {
    std::string s = numberText::grouped(value);
    if (textComponent->text != s) textComponent->text = std::move(s);
}

void VyTextUpdater::bounce() {
    // Both steps aim at sizes taken from the scale saved in start(), so a bounce begun during
    // another can't leave the label smaller for good.
    Tween::scaleTo(transform(), ActualScale * 0.95f, 0.1f).ease(Ease::InSine).link(this).onComplete([this] {
        Tween::stop(transform());
        Tween::scaleTo(transform(), ActualScale, 0.1f).ease(Ease::OutBack);
    });
}

} // namespace spin
