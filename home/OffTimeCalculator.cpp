#include "home/OffTimeCalculator.h"

#include <algorithm>

#include "core/StoredKeys.h"
#include "platform/core/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace spin {

void OffTimeCalculator::awake() {
    if (instance && instance.get() != this) {
        destroy(&gameObject());
        return;
    }
    instance = this;
    keepOnLoad(&gameObject());

    int v[6];
    for (int i = 0; i < 6; ++i) v[i] = keys::offTime[i].get();
    isTimeCorrect = 0;
    offlineMinutes = 0;
    if (v[4] == -1) return; // never quit before
    const DateTime quit(v[0], v[1], v[2], v[3], v[4], v[5]);
    if (!quit.valid()) {
        Log::info("OffTimeCalculator: the stored quit time " + quit.toText() + " is not a date; no offline time");
        return;
    }
    // The whole date-time counts, so month and year boundaries add up.
    const DateTime now = WallClock::now();
    const long long minutes = (now.totalSeconds() - quit.totalSeconds()) / 60;
    offlineMinutes = static_cast<int>(std::clamp<long long>(minutes, -maxOfflineMinutes, maxOfflineMinutes));
    isTimeCorrect = now > quit ? 1 : now == quit ? 0 : -1;
}

void OffTimeCalculator::onApplicationQuit() {
    if (instance.get() != this) return;
    const DateTime now = WallClock::now();
    const int v[6] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    for (int i = 0; i < 6; ++i) keys::offTime[i].set(v[i]);
    Log::info("Off time : " + now.toText());
}

} // namespace spin
