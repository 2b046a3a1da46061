/*
 * Shows a cue while the game runs slowed. Each update() compares slowed() with the last frame's
 * answer: a fresh start sets the label's timer, while the frame's strength eases up and down on
 * its own.
 */
#include "ui/SlowMotionCue.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/MovementController.h"

namespace spin {

bool SlowMotionCue::slowed() {
    if (!GlobalValues::gameStarted || GlobalValues::isPaused) return false;
    // Both ends are excluded: 0 is a standstill and 1 is normal speed.
    if (Time::timeScale <= 0 || Time::timeScale >= 1) return false;
    // A lost run slows time too; that is no slow motion to point out.
    if (GameManager::instance && GameManager::instance->gameOverFlag) return false;
    return !(MovementController::instance && MovementController::instance->isDead);
}

void SlowMotionCue::start() {
    for (const Ref<Image>& strip : frame)
        if (strip) strip->color.a = 0;
    if (label) label->gameObject().setActive(false);
}

void SlowMotionCue::update() {
    const float rt = Time::unscaledDeltaTime;
    const bool slow = slowed();
    // Only the change into slow motion starts the label. A pause makes slowed() false, so resuming
    // into slow motion starts it again.
    if (slow && !wasSlowed_) labelLeft_ = labelSeconds;
    wasSlowed_ = slow;

    // Full strength takes 0.2 s to reach and 0.25 s to lose.
    shown_ = std::clamp(shown_ + (slow ? rt * 5 : -rt * 4), 0.0f, 1.0f);
    for (std::size_t i = 0; i < frame.size(); ++i)
        if (Image* strip = frame[i].get()) strip->color.a = frameAlpha * shown_ * (i < weights.size() ? weights[i] : 1);

    // Drops to 0 as soon as the slowing ends, so the label goes at once while the strips are still
    // fading.
    labelLeft_ = slow ? std::max(0.0f, labelLeft_ - rt) : 0;
    Text* t = label.get();
    if (!t) return;
    const bool on = labelLeft_ > 0;
    if (t->gameObject().activeSelf() != on) t->gameObject().setActive(on);
    // Past this point labelSeconds is above 0, which the division for the alpha relies on.
    if (!on) return;
    // Swells in over the first fifth of a second, fades over the last half.
    const float age = labelSeconds - labelLeft_;
    // At an age of 0.1 s grow is 0.5 and the scale 0.8. With 1.4 s in all, the alpha stays 1 until
    // 0.7 s remain and is 0.5 at 0.35 s.
    const float grow = std::min(1.0f, age / 0.2f);
    t->transform().setLocalScale(Vec3(0.6f + 0.4f * grow));
    t->color.a = std::min(1.0f, labelLeft_ / (labelSeconds * 0.5f));
}

} // namespace spin
