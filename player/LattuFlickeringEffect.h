#pragma once
// The start wobble of a top's spinning body: it rocks from +-7 degrees (an
// opponent), +-15 (a boss) or +-10 (the player) and the rocking dies away by
// one degree per cycle until the top spins level; then it disables itself.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace spin {

class LattuFlickeringEffect : public Component {
public:
    bool isOpponent = true;        // rocks from +-7
    bool isBoss = false;           // rocks from +-15
    float endTime = 0.1f;          // seconds of one step (four per cycle)
    float RightRotateAngle = 0;    // tilt of step 3, degrees
    float LeftRotateAngle = 0;     // tilt of step 1, degrees
    float StartRotation = 0;       // level tilt, degrees
    int lattuVelocity = 0;         // completed cycles
    bool speedAchieved = false;    // the wobble has died away
    float rotationMultiplier = 90; // turn per cycle / 90, degrees

    // Sets the amplitudes and starts the wobble.
    void start() override;

    // The wobble: cycles until the rocking has died away.
    Routine rotateLattu();
};

} // namespace spin
