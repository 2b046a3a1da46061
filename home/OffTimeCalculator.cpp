#include "home/OffTimeCalculator.h"

#include <algorithm>
#include <optional>

#include "core/ClockFault.h"
#include "core/StoredInstant.h"
#include "core/StoredKeys.h"
#include "platform/core/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace spin {
namespace {

// The instant the time away runs from: the later of the stored quit instant
// and the latest time seen, or, in a save from before the instants were kept,
// the local quit fields read in the zone the clock is in now.
std::optional<long long> storedAnchor(const WallTime& now) {
    const std::optional<long long> quit = StoredInstant::read(keys::offQuitUtc);
    const std::optional<long long> seen = StoredInstant::read(keys::offLatestUtc);
    if (quit || seen) return std::max(quit.value_or(LLONG_MIN), seen.value_or(LLONG_MIN));

    int v[6];
    for (int i = 0; i < 6; ++i) v[i] = keys::offTime[i].get();
    if (v[4] == -1) return std::nullopt; // never quit before
    const DateTime local(v[0], v[1], v[2], v[3], v[4], v[5]);
    if (!local.valid()) {
        Log::info("OffTimeCalculator: the stored quit time " + local.toText() + " is not a date; no offline time");
        return std::nullopt;
    }
    return WallTime::atLocal(local, now.utcOffset).utc;
}

} // namespace

void OffTimeCalculator::awake() {
    if (instance && instance.get() != this) {
        destroy(&gameObject());
        return;
    }
    instance = this;
    keepOnLoad(&gameObject());

    const WallTime now = WallClock::read();
    countTimeAway(now);
    // From here on (after a clock fault too) the time away is counted from now.
    latestSeen_ = now.utc;
    StoredInstant::write(keys::offLatestUtc, latestSeen_);
}

void OffTimeCalculator::countTimeAway(const WallTime& now) {
    isTimeCorrect = 0;
    offlineMinutes = 0;
    const std::optional<long long> from = storedAnchor(now);
    if (!from) return;
    if (*from > now.utc) {
        isTimeCorrect = -1;
        ClockFault::report("the time last seen, " + WallTime{*from, now.utcOffset}.local().toText() +
                           ", is later than now, " + now.local().toText());
        return;
    }
    const long long minutes = (now.utc - *from) / 60;
    offlineMinutes = static_cast<int>(std::min<long long>(minutes, maxOfflineMinutes));
    isTimeCorrect = now.utc > *from ? 1 : 0;
}

void OffTimeCalculator::update() {
    if (instance.get() != this) return;
    sinceSeen_ += Time::unscaledDeltaTime;
    if (sinceSeen_ < seenInterval) return;
    sinceSeen_ = 0;
    see(WallClock::read());
}

// A clock set back while running leaves the latest time where it was.
void OffTimeCalculator::see(const WallTime& now) {
    if (now.utc <= latestSeen_) return;
    latestSeen_ = now.utc;
    StoredInstant::write(keys::offLatestUtc, latestSeen_);
}

void OffTimeCalculator::onApplicationQuit() {
    if (instance.get() != this) return;
    const WallTime now = WallClock::read();
    const DateTime local = now.local();
    Prefs::setInts({{keys::offTime[0], local.year},
                    {keys::offTime[1], local.month},
                    {keys::offTime[2], local.day},
                    {keys::offTime[3], local.hour},
                    {keys::offTime[4], local.minute},
                    {keys::offTime[5], local.second}});
    StoredInstant::write(keys::offQuitUtc, now.utc);
    see(now);
    Log::info("Off time : " + local.toText());
}

} // namespace spin
