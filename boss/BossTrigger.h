#pragma once
// The boss start volume (tag "StartMovement"): the player's top entering it
// sets the boss running for offTime seconds of game time, once.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace spin {

class BossMovement;

class BossTrigger : public Component {
public:
    Ref<BossMovement> bossMovScript;
    float offTime = 6;
    bool BackColliderFlag = false;

    void onTriggerEnter(Collider& other) override;

private:
    Routine stopAfterOffTime();
};

} // namespace spin
