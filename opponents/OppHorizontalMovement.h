#pragma once
// The far and near volumes of an opponent (tags "OppFarCollider" and
// "OppNearCollider"): the far one asks the opponent for its swerve.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class OpponentMovement;

class OppHorizontalMovement : public Component {
public:
    Ref<OpponentMovement> oppMovScript;
    bool FarColliderFlag = false;
    bool NearColliderFlag = false;

    void onTriggerEnter(Collider& other) override;
};

} // namespace spin
