#include "daily/TimeManager.h"

#include <optional>

#include "core/Saturating.h"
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
    if (listening_) SceneManager::sceneLoaded.unsubscribe(sceneLoadedListener_);
    listening_ = false;
    if (instance.get() == this) instance.reset();
}

Routine TimeManager::checkAfterLoad() {
    co_await waitSeconds(checkDelay);
    if (SceneManager::activeSceneName() == launchNotificationSceneName) checkConsecutiveDay();
}

void TimeManager::startStreakToday() {
    str_Current_dateTime = currentDateTime.toText();
    keys::previousDateTime.set(str_Current_dateTime);
}

// Whole calendar days between the streak's start and today decide: the streak
// is a run of `consecutiveDay` days starting at prev, so today extends it when
// it is day consecutiveDay + 1, and any later day restarts it.
void TimeManager::checkConsecutiveDay() {
    loadStreak();

    currentDateTime = WallClock::now();
    str_Current_dateTime = currentDateTime.toText();
    strPrevDateTime = keys::previousDateTime.get();
    std::optional<DateTime> prev = DateTime::parse(strPrevDateTime);
    if (!strPrevDateTime.empty() && !prev) {
        Log::info("TimeManager: stored \"PreviousDateTime\" \"" + strPrevDateTime +
                  "\" is not a date; the streak starts again");
        PlayerPresfManager::consecutiveDay = 1;
        PlayerPresfManager::Prefs_ConsecutiveDay(1);
    }
    if (!prev) {
        startStreakToday();
        OnconsecutiveDay.raise(PlayerPresfManager::consecutiveDay);
        prev = currentDateTime;
        strPrevDateTime = str_Current_dateTime;
    }
    prev_DateTime = *prev;

    const long long days = currentDateTime.dayNumber() - prev_DateTime.dayNumber();
    int& streak = PlayerPresfManager::consecutiveDay.get();
    if (days == streak) {
        streak = Saturating::add(streak, 1);
        PlayerPresfManager::Prefs_ConsecutiveDay(streak);
        OnconsecutiveDay.raise(streak);
    } else if (days > streak) {
        PlayerPresfManager::Prefs_ConsecutiveDay(1);
        streak = 1;
        OnconsecutiveDay.raise(1);
        startStreakToday();
    }
    // Otherwise today is already counted, or the clock reads before the streak began.
}

} // namespace spin
