#pragma once
// The boss's turn (on the boss): while BossMovement runs for 1.5 s after the
// turn volume, bossObject slides sideways with a tilt of bossChildObj after a
// short delay, then the tilt eases back and the old run speed returns.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace spin {

class Transform;

class BossTurnMovement : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<BossTurnMovement> instance;

    Ref<Transform> bossObject;
    Ref<Transform> bossChildObj;
    float moveSpeed = 1.2f;
    bool GoLeft = false;
    bool GoRight = false;
    float bossMoveToRot = -25;
    float EndTimeXPos = 1;
    bool OffTimeFlag = false; // request to stop BossMovement 1.5 s later
    float speed = 0;
    float currSpeed = 0;
    float actualCurrSpeed = 0;
    float minVelocity = 0.1f;
    float responseVelocityMax = 0.5625f;

    // Delay before the sideways slide; it counts against EndTimeXPos.
    static constexpr float turnDelay = 0.15f;

    void awake() override { instance = this; }
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    Routine stopRun();
    Routine turnMove(float direction, float durationFactor, float delay);
    Routine resetTilt();
};

} // namespace spin
