#pragma once
// The game's wall clock: the local date and time now. Tests and tools put
// their own source in its place to move the clock across days, months and
// years; Engine::reset() goes back to the system clock.
#include <functional>

#include "platform/core/DateTime.h"

namespace spin {

class WallClock {
public:
    // The local date and time from the current source.
    static DateTime now();
    // Replaces the source; an empty function restores the system clock.
    static void setSource(std::function<DateTime()> source);
    // A source that always reads `fixed` (set it again to move the clock).
    static void setFixed(const DateTime& fixed);
    // The system's local time, whatever source is set.
    static DateTime systemNow();
};

} // namespace spin
