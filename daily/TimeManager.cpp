#include "daily/TimeManager.h"

#include <algorithm>
#include <optional>

#include "core/ClockFault.h"
#include "core/Saturating.h"
#include "core/StoredInstant.h"
#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scenes.h"
#include "platform/core/WallClock.h"
#include "platform/prefs/Prefs.h"
#include "roster/PlayerPresfManager.h"

namespace spin {

namespace {
// The streak values are read from their stored keys, so that the panel and
// the check hold whether or not the roster has loaded them in this process.
void loadStreak() {
    PlayerPresfManager::consecutiveDay = PlayerPresfManager::Prefs_ConsecutiveDay();
    PlayerPresfManager::receivedRewardDayNum = PlayerPresfManager::Prefs_ReceivedRewardDayNum();
}
} // namespace

void TimeManager::awake() {
    if (instance && instance.get() != this) return;
    instance = this;
    loadStreak();
    launchNotificationSceneName = SceneManager::activeSceneName();
    sceneLoadedListener_ =
        SceneManager::sceneLoaded.subscribe([this](const std::string&, int) { startRoutine(checkAfterLoad()); });
    listening_ = true;
}

void TimeManager::onDestroy() {
    if (listening_) sceneLoadedListener_.reset();
    listening_ = false;
    if (instance.get() == this) instance.reset();
}

Routine TimeManager::checkAfterLoad() {
    co_await waitSeconds(checkDelay);
    if (SceneManager::activeSceneName() == launchNotificationSceneName) checkConsecutiveDay();
}

void TimeManager::storeStart(const WallTime& now, int daysBack) {
    prev_DateTime = now.local().addDays(-daysBack);
    strPrevDateTime = prev_DateTime.toText();
    keys::previousDateTime.set(strPrevDateTime);
    StoredInstant::write(keys::previousDateTimeUtc, now.utc - 86400LL * daysBack);
}

// Whole calendar days between the streak's start and today decide: the streak
// is a run of `consecutiveDay` days starting at prev, so today extends it when
// it is day consecutiveDay + 1, and any later day restarts it.
void TimeManager::checkConsecutiveDay() {
    loadStreak();

    const WallTime now = WallClock::read();
    currentDateTime = now.local();
    str_Current_dateTime = currentDateTime.toText();
    strPrevDateTime = keys::previousDateTime.get();
    std::optional<DateTime> prev = DateTime::parse(strPrevDateTime);
    int& streak = PlayerPresfManager::consecutiveDay.get();
    if (!strPrevDateTime.empty() && !prev) {
        Log::info("TimeManager: stored \"PreviousDateTime\" \"" + strPrevDateTime +
                  "\" is not a date; the streak starts again");
        streak = 1;
        PlayerPresfManager::Prefs_ConsecutiveDay(1);
    }
    if (!prev) {
        storeStart(now, 0);
        OnconsecutiveDay.raise(streak);
        return;
    }
    prev_DateTime = *prev;

    // A save from before the instant was kept: the start read in today's zone.
    const std::optional<long long> stored = StoredInstant::read(keys::previousDateTimeUtc);
    const long long began = stored ? *stored : WallTime::atLocal(prev_DateTime, now.utcOffset).utc;
    if (began > now.utc) {
        ClockFault::report("the daily streak's start, " + strPrevDateTime + ", is later than now, " +
                           str_Current_dateTime);
        // Today becomes the streak's latest counted day: tomorrow extends it.
        storeStart(now, std::max(streak, 1) - 1);
        return;
    }

    const long long days = currentDateTime.dayNumber() - prev_DateTime.dayNumber();
    if (days == streak) {
        streak = Saturating::add(streak, 1);
        PlayerPresfManager::Prefs_ConsecutiveDay(streak);
        OnconsecutiveDay.raise(streak);
    } else if (days > streak) {
        PlayerPresfManager::Prefs_ConsecutiveDay(1);
        streak = 1;
        OnconsecutiveDay.raise(1);
        storeStart(now, 0);
    }
    // Otherwise today is already counted.
}

} // namespace spin
