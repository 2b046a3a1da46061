#pragma once
// A track volume (tag "AddRigidbody" or "RemoveRigidbody") that gives the
// first opponent passing through it a rigid body, or takes it away.
#include "platform/core/Component.h"

namespace spin {

class OpponentRigidbody : public Component {
public:
    bool triggerRgFlag = false; // the volume has fired
    float oppYPos = 0;          // y of the opponent that fired it (recorded only)

    void onTriggerEnter(Collider& other) override;
};

} // namespace spin
