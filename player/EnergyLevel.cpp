/*
 * Keeps the energy as a fraction in scaleTimerX and mirrors it in the fill's x scale. Each update
 * drains first, then applies a dash reduction, then tests for empty, and only then takes a refill,
 * so the order of these steps decides the outcome when several fall in one frame. Other components
 * speak to it through flags that it polls.
 */
#include "player/EnergyLevel.h"

#include <sstream>

#include "core/AutomatedBikeMovementScript.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/LevelManager.h"
#include "opponents/MissedOppDashEffect.h"
#include "opponents/RollOn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "player/LattuPlayerDeathEffect.h"
#include "player/MovementController.h"

namespace spin {

// Switches the bar off when the parent steers itself through an enabled
// AutomatedBikeMovementScript; with no parent it stays on.
void EnergyLevel::awake() {
    Transform* parent = transform().parent();
    auto* selfSteering = parent ? parent->gameObject().getComponent<AutomatedBikeMovementScript>() : nullptr;
    gameObject().setActive(!(selfSteering && selfSteering->enabled()));
}

void EnergyLevel::start() {
    // The bar is built with its top, before the scene's camera is known.
    if (!mainCamera)
        if (GameObject* cam = GameObject::findWithTag("MainCamera")) mainCamera = &cam->transform();
    scaleTimerX = 1;
    if (scalePointTimer) scalePointTimer->setLocalScale(Vec3(1));
    energyTimeOut = false;
    energyReductionFlag = false;
    std::ostringstream line;
    line << "deltaTime : " << Time::deltaTime;
    Log::info(line.str());
}

void EnergyLevel::update() {
    GameManager* gm = GameManager::instance.get();
    const bool over = gm && gm->gameOverFlag;
    const bool grounded = MovementController::instance && MovementController::instance->isGrounded;
    const bool missed = MissedOppDashEffect::instance && MissedOppDashEffect::instance->missedFlag;
    const bool complete = LevelManager::isLevelComplete ||
                          (MovementController::instance && MovementController::instance->isLevelComplete);
    // A completed level stops the drain: a later time-out would run the game
    // over on top of the level-complete screen and report a won level lost.
    if (GlobalValues::gameStarted && grounded && !over && !missed && !complete)
        scaleTimerX -= Time::deltaTime / energyTimer;

    // The flag limits a lasting oppRollOnFlag to one reduction per second. With a divisor of 2,
    // 0.18 becomes 0.09, which is under emptyLevel and ends the run in this same frame.
    if (GlobalValues::gameStarted && RollOn::oppRollOnFlag && !energyReductionFlag) {
        energyReductionFlag = true;
        startRoutine(clearReductionFlag());
        scaleTimerX /= energyReduction;
    }

    // energyTimeOut is static and acts as a latch, so the ending runs once until start() clears
    // it.
    if (scaleTimerX < emptyLevel && !energyTimeOut) {
        energyTimeOut = true;
        if (scalePointTimer) scalePointTimer->setLocalScale(Vec3(emptyLevel, 1, 1));
        if (LattuDeathEffectObj)
            if (auto* death = LattuDeathEffectObj->gameObject().getComponent<LattuPlayerDeathEffect>())
                death->setEnabled(true);
        if (gm && !over) gm->GameOver(); // a run already lost is not ended twice
        faceCamera();
        return;
    }

    // Consumes the request. The fill shows a halfway step for one frame, 0.4 going to 0.7, and
    // then follows scaleTimerX again.
    if (gm && gm->energyReset) {
        gm->energyReset = false;
        scaleTimerX = 1;
        if (scalePointTimer) scalePointTimer->setLocalScale(math::lerp(scalePointTimer->localScale(), Vec3(1), 0.5f));
    } else if (scalePointTimer) {
        scalePointTimer->setLocalScale(Vec3(scaleTimerX, 1, 1));
    }
    faceCamera();
}

Routine EnergyLevel::clearReductionFlag() {
    co_await waitSeconds(1.0);
    energyReductionFlag = false;
}

// The bar's front (-z) is turned toward the camera.
void EnergyLevel::faceCamera() {
    if (!mainCamera) return;
    const Vec3 away = transform().position() - mainCamera->position();
    // At nearly zero distance there is no direction to look along, so the last rotation stays.
    if (math::length(away) > 1e-4f) transform().setRotation(math::lookRotation(away));
}

} // namespace spin
