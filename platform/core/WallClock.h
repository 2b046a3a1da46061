#pragma once
// The game's wall clock: every read of the date and time goes through here.
// A reading is an instant (UTC seconds) with the local zone's offset at that
// instant, so that time away is counted in real seconds whatever the time
// zone or daylight saving did in between, while calendar days are still the
// player's local ones. Tests and tools put their own source in its place to
// move the clock, the zone or both; Engine::reset() goes back to the system.
#include <functional>

#include "platform/core/DateTime.h"

namespace spin {

// One reading of the wall clock.
struct WallTime {
    long long utc = 0; // seconds since 1970-01-01 00:00:00 UTC
    int utcOffset = 0; // seconds the local clock is ahead of UTC (daylight saving included)

    // The local date and time of this reading.
    DateTime local() const { return DateTime::fromSeconds(utc + utcOffset); }
    // The instant that reads `local` on a clock `utcOffset` seconds ahead of UTC.
    static WallTime atLocal(const DateTime& local, int utcOffset = 0) {
        return {local.totalSeconds() - utcOffset, utcOffset};
    }
};

class WallClock {
public:
    // The current reading from the current source.
    static WallTime read();
    // The local date and time from the current source.
    static DateTime now() { return read().local(); }
    // Replaces the source; an empty function restores the system clock.
    static void setSource(std::function<WallTime()> source);
    // A source that always reads `fixed` (set it again to move the clock).
    static void setFixed(const WallTime& fixed);
    // A source that always reads the local time `local` in a zone `utcOffset` seconds ahead of UTC.
    static void setFixed(const DateTime& local, int utcOffset = 0) { setFixed(WallTime::atLocal(local, utcOffset)); }
    // The system's clock, whatever source is set; safe on any thread (log stamps, file names).
    static WallTime systemRead();
    static DateTime systemNow() { return systemRead().local(); }
};

} // namespace spin
