/*
 * Keeps a running score and a best score in statics shared by all instances, and shows gains on
 * screen. addScore() raises the total, spawns a label for the gain and then lifts the best score
 * if it was passed.
 */
#include "ui/Monitor.h"

#include <algorithm>

#include "core/NumberText.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace spin {

void Monitor::awake() {
    agent = this;
    bestScore = keys::monitorBestScore.get();
}

void Monitor::onDestroy() {
    // A newer Monitor may have taken over agent by now; its reference must stay.
    if (agent.get() == this) agent.reset();
}

void Monitor::addScore(std::int32_t s) {
    score = score + s;
    popUpScoreLabel(s);
    bestScore = std::max<std::int32_t>(bestScore, score);
}

void Monitor::popUpScoreLabel(std::int32_t value) {
    if (!scoreLabelTemplate) return;
    GameObject* label = instantiate(scoreLabelTemplate, &transform());
    if (!label) return;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    label->transform().setPosition({w * 0.3f, h * 0.5f, 0});
    if (Text* t = label->getComponent<Text>()) {
        // Sizes follow the screen height: at 1080 pixels the result is 64.8, cut to 64.
        t->fontSize = static_cast<int>(h * 0.06f);
        t->text = "+" + numberText::grouped(value);
    }
}

void Monitor::popUpRewardLabel(const std::string& str) {
    if (!rewardLabel) return;
    Transform& t = rewardLabel->transform();
    // Ends the tweens of an earlier reward, which would otherwise go on scaling the reused label.
    Tween::stop(t);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    t.setPosition({w * 0.75f, h * 0.4f, 0});
    rewardLabel->fontSize = static_cast<int>(h * 0.065f);
    rewardLabel->text = str;
    Tween::scaleTo(t, Vec3(1), 0.5f).ease(Ease::OutBack);
    // The one-second delay outlasts the half-second growth, so the label stands at full size for
    // about half a second before it shrinks away.
    Tween::scaleTo(t, Vec3(0), 0.25f).delay(1).ease(Ease::InSine);
}

} // namespace spin
