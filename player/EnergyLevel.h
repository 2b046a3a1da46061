#pragma once
// The energy bar over the player's top, a rule of the game as well as a
// display: grounded running drains it (a full bar lasts energyTimer
// seconds), every collect refills it, every dash into an opponent halves it,
// and once under 0.1 it ends the run, the top wobbling to its death.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Statics.h"

namespace spin {

class Transform;

class EnergyLevel : public Component {
public:
    // Never set.
    static inline Ref<EnergyLevel> instance;
    // The energy ran out in this scene: the game-over screen waits 4 s instead of 2.
    static inline Static<bool> energyTimeOut{false};

    Ref<Transform> mainCamera;          // the bar turns to face it every frame
    Ref<Transform> scalePointTimer;     // the fill; its x scale shows the energy
    Ref<Transform> LattuDeathEffectObj; // carries the top's LattuPlayerDeathEffect
    float energyTimer = 10;             // a full bar lasts this long on the ground
    float energyReduction = 2;          // divisor at each dash
    float scaleTimerX = 1;              // the energy, 1 = full
    bool energyReductionFlag = false;   // a reduction happened less than 1 s ago

    // Below this the run ends.
    static constexpr float emptyLevel = 0.1f;

    void awake() override;
    void start() override;
    void update() override;

private:
    Routine clearReductionFlag();
    void faceCamera();
};

} // namespace spin
