/*
 * Turns the distance covered into bar fill with a step worked out once in start(): the level's
 * distance has to arrive before that, while the booster is applied afresh on every sliderUpdate().
 */
#include "core/LevelBarScript.h"

#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace spin {

void LevelBarScript::awake() {
    instance = this;
}

void LevelBarScript::start() {
    if (slider) slider->setFillAmount(0);
    // A distance of 400 gives a step of 0.0025 per unit; the check keeps zero out of the division.
    if (hitsToCompleteLevel > 0) {
        fillValue = 1.0f / hitsToCompleteLevel;
    } else {
        Log::info("Level bar: the level distance is not positive; the bar stays empty");
        fillValue = 0;
    }
}

void LevelBarScript::SetHitsToCompleteLevel(float value) {
    hitsToCompleteLevel = value;
}

void LevelBarScript::CurrentLevel(int value) {
    if (currentLevelNum) currentLevelNum->text = std::to_string(value);
}

void LevelBarScript::SetNextLevel(int value) {
    if (nexttLevelNum) nexttLevelNum->text = std::to_string(value);
}

void LevelBarScript::SetProgressBoosterValue(float value) {
    progressBooster = value;
}

void LevelBarScript::sliderUpdate(int distanceUpdate) {
    if (!slider) return;
    slider->setFillAmount(static_cast<float>(distanceUpdate) * fillValue * progressBooster);
    if (!movingTracker) return;
    // The bar lies on its side, so its length is the height of its rectangle.
    const float length = slider->rectTransform().rect().height;
    // The tracker's travel is the bar's length divided by 1.2: a length of 600 at fill 0.25 puts
    // it at x = 125.
    movingTracker->rectTransform().setAnchoredPosition({length / 1.2f * slider->fillAmount(), -49.0f});
}

void LevelBarScript::resetSlider() {
    if (slider) slider->setFillAmount(0);
}

std::string LevelBarScript::SetPrefixForLevelNumbers(int levelNo, Text* levelText) {
    std::string label = (levelNo < 10 ? "0" : "") + std::to_string(levelNo);
    if (!levelText) return label;
    // After the move label no longer has a dependable value, so the result is read back from the
    // text component.
    levelText->text = std::move(label);
    return levelText->text;
}

} // namespace spin
