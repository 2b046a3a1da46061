#pragma once
// The start and removal volumes of an opponent (tags "StartMovement" and
// "DieTime"). The start volume sets the opponent running once, for offTime
// seconds; the removal volume, or a completed level, takes it off the track.
// Both spin the opponent's body every frame, before and after the start.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace spin {

class OpponentMovement;
class Transform;

class MovementIfTriggered : public Component {
public:
    Ref<OpponentMovement> oppMovScript; // the opponent this volume belongs to
    float offTime = 6;                  // seconds the opponent runs after it starts
    bool BackColliderFlag = false;      // the start volume has fired
    bool FrontColliderFlag = false;     // the removal volume has fired
    std::string myVehicleName;          // name of the opponent root
    float oppRotSpeed = 0;              // spin factor, drawn in [15, 35]
    Ref<Transform> child3;              // the opponent body

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    // Deactivates this volume's own object or the ancestor named myVehicleName.
    void DisableVehicleOpponents();

private:
    Routine stopAfterOffTime();
};

} // namespace spin
