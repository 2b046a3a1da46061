#pragma once
// The energy death of the player's top: the body rocks from +-12 degrees and
// the rocking grows by one degree per cycle up to +-25, then the body's
// parent lurches and falls over. Disabled until the energy runs out.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace spin {

class LattuPlayerDeathEffect : public Component {
public:
    float endTime = 0.1f;          // seconds of one step
    float rotationMultiplier = 90; // turn per cycle / 90, degrees
    float RightRotateAngle = 12;   // tilt of step 3, degrees
    float LeftRotateAngle = -12;   // tilt of step 1, degrees
    float StartRotation = 0;       // level tilt, degrees
    int lattuVelocity = 0;         // completed cycles
    bool speedAchieved = false;    // the rocking reached its limit

    // Starts the rocking (the first frame after the energy bar enables this component).
    void start() override;

    // The growing wobble, then the fall.
    Routine rotateLattu();
    // The four steps of the fall, on the body's parent.
    Routine fallLattu();
};

} // namespace spin
