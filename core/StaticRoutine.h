#pragma once
// Small routines that any component can await.
#include "platform/core/Routine.h"

namespace spin {

class StaticRoutine {
public:
    // Ends once `delay` seconds of real time have passed since it began,
    // whatever the time scale (paused or slowed). Checks once per frame.
    static Routine WaitForRealTime(float delay);
};

} // namespace spin
