#pragma once
// The boss side volume (tag "BossSideCollider"): the player's top entering it
// arms the weave of BossMoveLeftRight once, with this volume's move.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class TurningIfTriggered : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<TurningIfTriggered> instance;

    float turnSpeed = 0.5f;
    float moveSideSpeed = 0.5f;
    float moveForwardSpeed = 3.5f;
    float EndTime = 1.5f;
    bool goLeft = false;
    bool goRight = false; // not read: only goLeft picks the side
    bool turnMovementFlag = false;
    bool isTurnColliderFlag = false;
    float oldSpeedMultiplier = 0;

    void awake() override { instance = this; }
    void start() override { turnMovementFlag = false; }
    void onTriggerEnter(Collider& other) override;
    void onDestroy() override;
};

} // namespace spin
