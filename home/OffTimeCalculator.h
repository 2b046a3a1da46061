#pragma once
// Remembers when the application last quit and, once per process, how many
// whole minutes the player was away since. It lives for the whole process:
// a copy built by a later scene destroys itself.
//
// Time away is counted between instants (UTC), so time zones and daylight
// saving change nothing. It runs from the latest wall time the game has seen
// while running, kept in the stored data every few seconds and at the quit:
// setting the clock back before quitting gains nothing. A stored time later
// than now is a clock fault: no time away, and counting starts again from now.
#include <climits>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

struct WallTime;

class OffTimeCalculator : public Component {
public:
    // The living copy.
    static inline Ref<OffTimeCalculator> instance;

    // 1: the clock moved on since the stored time; 0: none stored (or the
    // same instant); -1: the clock reads earlier than the stored time.
    int isTimeCorrect = 0;
    // Whole minutes between the stored time and the start; cleared once paid.
    int offlineMinutes = 0;

    // The most minutes counted (about 204 years), so that twice a minute count at the base rate fits an int.
    static constexpr int maxOfflineMinutes = 2147483647 / 20;
    // Real seconds between two readings of the clock while running.
    static constexpr float seenInterval = 2;

    void awake() override;
    // Every few real seconds, keeps the latest wall time seen.
    void update() override;
    // Stores the quit time and logs "Off time : " with it.
    void onApplicationQuit() override;

    // The latest wall time seen, UTC seconds.
    long long latestSeen() const { return latestSeen_; }

private:
    void countTimeAway(const WallTime& now);
    void see(const WallTime& now);

    long long latestSeen_ = LLONG_MIN;
    float sinceSeen_ = 0;
};

} // namespace spin
