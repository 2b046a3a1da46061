#pragma once
// The boss's weave (on the boss root): armed by the side volume, it runs the
// boss forward and makes one sideways move with a tilt of bossChild, then
// eases the tilt back and stops.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace spin {

class Transform;

class BossMoveLeftRight : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<BossMoveLeftRight> instance;

    Ref<Transform> bossChild;
    float speedMultiplier = 0.5f;
    bool GoLeft = false;
    bool GoRight = false;
    float oppMoveToRot = -25;
    float EndTimeXPos = 2;
    bool isStartMovement = false;
    bool isTurnColliderEnabled = false; // move request, consumed by the next frame
    float moveX = 0;
    float moveZ = 0;
    float speed = 0;
    float currSpeed = 0;
    float actualCurrSpeed = 0;
    float minVelocity = 0.1f;
    float responseVelocityMax = 0.5625f;
    float restrictedX = 8.5f;

    void awake() override { instance = this; }
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    Routine moveSide(float direction, float durationFactor);
    Routine resetTilt();
};

} // namespace spin
