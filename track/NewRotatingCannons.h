#pragma once
// A cannon that turns its own object half round about the vertical axis and
// back, pausing briefly at each end, from the level's start.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace spin {

class NewRotatingCannons : public Component {
public:
    float rotateSpeed = 3; // blend rate, times frame time
    bool clockWiseDirection = false;
    bool antiClockWiseDirection = false;
    float clockRotation = 0; // -180 clockwise, 180 anticlockwise (wins)

    void start() override;

    Routine Rotate180();
    Routine ResetRotation();

private:
    // The half turn and the way back, for ever, starting with the half turn or not.
    Routine cycle(bool halfTurnFirst);
};

} // namespace spin
