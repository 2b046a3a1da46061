#pragma once
// A cannon that sweeps its own object a quarter turn to one side and back,
// then to the other side and back, without pause, once a
// "CustomizedRotatingCannons" volume enables it.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "track/Blends.h"

namespace spin {

class RotatingCannonsRoutine : public Component {
public:
    bool RightRotation = false;   // rest heading 180
    bool LeftRotation = false;    // rest heading 360 (wins over RightRotation)
    float endTime = 1;            // seconds of each move
    float clockwiseAngle = 0;     // 90 before the first frame
    float AntiClockwiseAngle = 0; // -90 before the first frame
    float StartRotation = 0;      // rest heading about y

    void start() override;

    Routine FirstTransition();
    Routine SecondTransition();
    Routine ThirdTransition();
    Routine FourthTransition();

private:
    std::array<Swing, 4> sweep_{};
};

} // namespace spin
