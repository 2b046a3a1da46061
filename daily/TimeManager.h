#pragma once
// Counts the days in a row the game has been opened. The streak's first day
// is stored; a second after each load of the scene this tracker was built
// in, today's calendar date is set against it: the next day grows the
// streak, a skipped day starts a new one, and OnconsecutiveDay tells
// listeners the new length.
//
// Next to the start's local date (the calendar day it counts from) its
// instant is stored: a start later than now is a clock fault, and the streak
// then goes on from today instead of waiting for the clock to catch up.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/WallClock.h"

namespace spin {

class TimeManager : public Component {
public:
    // The living tracker.
    static inline Ref<TimeManager> instance;
    // Raised with the streak length in days when it is first recorded, extended or restarted.
    static inline Event<int> OnconsecutiveDay;

    // Seconds after a scene load before the streak is examined.
    static constexpr float checkDelay = 1;

    std::string launchNotificationSceneName; // the scene the streak is examined in
    DateTime currentDateTime;                // now, at the last check
    DateTime prev_DateTime;                  // start of the streak
    std::string strPrevDateTime;
    std::string str_Current_dateTime;

    void awake() override;
    void onDestroy() override;

    // The streak check itself (run 1 s after each load of the tracker's scene).
    void checkConsecutiveDay();

private:
    Routine checkAfterLoad();
    // Stores the streak's start `daysBack` days before now.
    void storeStart(const WallTime& now, int daysBack);

    bool listening_ = false;
    Subscription sceneLoadedListener_;
};

} // namespace spin
