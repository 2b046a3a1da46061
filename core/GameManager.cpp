/*
 * Runs the collect streak and the two endings of a run. Each collect restarts a countdown that
 * update() drains while it runs; when it lapses, the multiplier falls back to 1. GameOver() and
 * LevelComplete() finalize the score at once and leave the screen to a routine that waits first.
 * The steps go out as static events, so views follow the run without being called from here.
 */
#include "core/GameManager.h"

#include <string>

#include "camera/CustomSmoothFollow.h"
#include "core/LevelBarScript.h"
#include "core/LevelManager.h"
#include "core/ScoreManager.h"
#include "core/SoundManager.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Image.h"
#include "player/EnergyLevel.h"
#include "roster/GameStatistics.h"

namespace spin {

void GameManager::awake() {
    instance = this;
    energyReset = false;
    gameOverFlag = false;
    levelCompleteFlag = false;
}

void GameManager::start() {
    if (LevelBarScript::instance) LevelBarScript::instance->SetHitsToCompleteLevel(static_cast<float>(levelDistance));
    if (GameObject* camera = GameObject::findWithTag("MainCamera")) {
        // The rig is the camera's parent because stopFollowCamera() looks there for the follow
        // component; a camera without a parent leaves cam unchanged.
        if (Transform* parent = camera->transform().parent()) cam = &parent->gameObject();
    }
    localCollectCount = 0;
    isCollected = false;
    streakLengthSet.raise(hitsToIncrementMul);
}

void GameManager::update() {
    if (timerStart) streakDecay();
}

void GameManager::streakDecay() {
    timer -= Time::deltaTime;
    // The streak lapses on the first frame with less than 0.1 s left, so about 4.9 s after the
    // last collect.
    if (timer >= 0.1f) return;
    if (ScoreManager::instance) ScoreManager::instance->multiplier = 1;
    multiplierReset.raise();
    timerStart = false;
    localCollectCount = 0;
}

void GameManager::collected() {
    if (isCollected) return;
    timer = streakSeconds;
    localCollectCount += 1;
    streakGrew.raise();
    // With the default of 2, the first collect leaves the count at 1; the second raises the
    // multiplier and starts the count again at 0.
    if (localCollectCount >= hitsToIncrementMul) {
        if (ScoreManager::instance) ScoreManager::instance->multiplierIncrement();
        localCollectCount = 0;
        multiplierRaised.raise();
    }
    isCollected = false;
    timerStart = true;
    energyReset = true;
}

void GameManager::GameOver() {
    // A won run stays won: a top that rolls off the road's end, or anything
    // else that would kill it behind the result screen, records no loss.
    if (levelCompleteFlag) return;
    const int level = LevelManager::instance ? LevelManager::instance->playingLevelNum : 0;
    Analytics::progression(ProgressionStatus::Fail, "Failed_Level" + std::to_string(level));
    gameOverFlag = true;
    SoundManager::StopMusic("BgMusic");
    if (ScoreManager::instance) ScoreManager::instance->finalizeScore();
    runScoreFinal.raise();
    keys::runningScore.set(0);
    GameStatistics::Die_X_Times += 1;
    playResultClip("GameOver", 3);
    startRoutine(DelayGameOver(EnergyLevel::energyTimeOut ? 4.0f : 2.0f));
}

Routine GameManager::DelayGameOver(float delay) {
    co_await waitSeconds(delay);
    stopFollowCamera();
    gameOverShown.raise();
}

void GameManager::LevelComplete() {
    // Set before anything else, so a GameOver() arriving during the delay returns at its first
    // check.
    levelCompleteFlag = true;
    stopFollowCamera();
    if (ScoreManager::instance) ScoreManager::instance->finalizeScore();
    keys::runningScore.set(ScoreManager::getScore());
    runScoreFinal.raise();
    startRoutine(DelayLevelComplete(1.0f));
}

Routine GameManager::DelayLevelComplete(float delay) {
    SoundManager::StopMusic("BgMusic");
    co_await waitSeconds(delay);
    // The next level is stored before the event goes out, so listeners to levelCompleted already
    // find CurrentLevel advanced.
    if (LevelManager::instance) LevelManager::instance->levelComplete();
    levelCompleted.raise();
    playResultClip("LevelComplete", 2);
    GameStatistics::Five_Levels_Passed += 1;
}

void GameManager::stopFollowCamera() {
    if (!cam) return;
    // With the follow component off, the camera stops trailing the top. A win does this at once, a
    // loss only after the delay.
    if (auto* follow = cam->getComponent<CustomSmoothFollow>()) follow->setEnabled(false);
}

void GameManager::playResultClip(const char* prefix, int count) {
    const int n = Random::range(1, count + 1);
    SoundManager::PlayEffect(prefix + std::to_string(n));
}

} // namespace spin
