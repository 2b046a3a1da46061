#pragma once
// A stored time later than the clock's reading is a clock fault: the clock
// was ahead when the time was stored and has been put right since (or has
// just been set back). Every record that finds one counts no time across it
// and starts again from now; the log gets one line per process for it.
#include <string_view>

namespace spin {

class ClockFault {
public:
    // Logs the fault found in `what` (a stored time and its reading), the first time in the process.
    static void report(std::string_view what);
    // Whether a fault has been reported in this process.
    static bool reported();
};

} // namespace spin
