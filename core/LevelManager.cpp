#include "core/LevelManager.h"

#include <string>

#include "core/LevelBarScript.h"
#include "core/Saturating.h"
#include "core/ScoreManager.h"
#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Text.h"
#include "player/MovementController.h"
#include "promo/AppPromoCanvas.h"

namespace spin {

void LevelManager::awake() {
    instance = this;
    isLevelComplete = false;
    noOfLevels = SceneManager::sceneCount() - scenesBeforeLevels;
    loopCount = keys::loopCount.get();
    const int level = Saturating::add(Saturating::mul(loopCount, noOfLevels), SceneManager::activeSceneIndex());
    playingLevelNum = level - 1;
    nextLevelNum = level;
    const std::string n = std::to_string(playingLevelNum);
    Analytics::progression(ProgressionStatus::Start, "Start_Level_" + n);
    Log::info("GA Level Start : " + n);
}

void LevelManager::start() {
    CurrentLevel = SceneManager::activeSceneIndex() - 1;
    setUI();
}

void LevelManager::update() {
    if (levelCompleteFlag) isLevelComplete = true;
}

void LevelManager::levelComplete() {
    const std::string n = std::to_string(playingLevelNum);
    Analytics::progression(ProgressionStatus::Complete, "completed_Level_" + n);
    Log::info("GA Level Complete : " + n);
    levelCompleteFlag = true;
    CurrentLevel = Saturating::add(CurrentLevel, 1);
    if (CurrentLevel <= noOfLevels) {
        keys::currentLevel.set(CurrentLevel);
        return;
    }
    // The wrap to the next loop is stored here, with the level, in one
    // transaction: stored apart, a quit on the result screen lost a whole loop.
    Prefs::setInts(
        {{keys::currentLevel, 1}, {keys::loopCount, Saturating::add(keys::loopCount.get(), 1)}, {keys::newLevel, 1}});
}

void LevelManager::advanceToNextLevel() {
    if (CurrentLevel > noOfLevels) CurrentLevel = 1; // the new loop was stored on completion
    LoadingScreenLoader::load("Level" + std::to_string(CurrentLevel));
    if (AppPromoCanvas::instance) AppPromoCanvas::instance->ShowAd(AppPromoCanvas::instance->gameMainScreenTransform);
}

// The labels read the same whether the scene opened in the home view (Play
// calls this again) or straight into a run.
void LevelManager::setUI() {
    LevelBarScript* bar = LevelBarScript::instance;
    if (!bar) return;
    bar->CurrentLevel(playingLevelNum);
    bar->SetNextLevel(nextLevelNum);
    // Both numbers keep the same width: a leading zero on both only while
    // neither has two digits.
    if (playingLevelNum > 9 || nextLevelNum > 9) return;
    bar->SetPrefixForLevelNumbers(playingLevelNum, bar->currentLevelNum);
    bar->SetPrefixForLevelNumbers(nextLevelNum, bar->nexttLevelNum);
}

void LevelManager::onApplicationQuit() {
    MovementController* player = MovementController::instance;
    if (player && player->isLevelComplete && ScoreManager::instance) ScoreManager::instance->finalizeScore();
}

} // namespace spin
