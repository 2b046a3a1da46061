#pragma once
// The boss turn volume (tag "BossTurnCollider"): the player's top entering it
// sets the boss running at turnSpeed and asks BossTurnMovement for its turn.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class TurnIfTriggered : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<TurnIfTriggered> instance;

    float turnSpeed = 0.5f;
    bool turnMovementFlag = false;
    bool isTurnColliderFlag = false; // move request for BossTurnMovement
    float oldSpeedMultiplier = 0;

    void awake() override { instance = this; }
    void start() override { turnMovementFlag = false; }
    void onTriggerEnter(Collider& other) override;
    void onDestroy() override;
};

} // namespace spin
