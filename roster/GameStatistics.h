#pragma once
// The ten lifetime counters that unlock tops. They are class-level and other
// components add to them directly (GameStatistics::Die_X_Times += 1). Each is
// stored under a key of its own name.
//
// A counter starts the process at -1 ("not read yet"); the first holder
// created reads them all. While a holder lives every change is stored at
// once (mid-run, with the frame's other saves when the frame ends), so a crash
// or a killed process loses at most the counts of the frame it lands in; the
// holder stores all of them again when it is destroyed. Stored values never
// go below 0.
#include <array>
#include <climits>

#include "core/Saturating.h"
#include "core/StoredKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class GameStatistics : public Component {
public:
    // A class-level counter that reads and writes like an int.
    class Counter {
    public:
        explicit Counter(const char* key);
        Counter(const Counter&) = delete;
        Counter& operator=(const Counter&) = delete;

        operator int() const { return value_; }
        int value() const { return value_; }
        const char* key() const { return key_; }

        Counter& operator=(int v);
        // Counts stop at the ends of int rather than wrap (a counter at INT_MAX stays there).
        Counter& operator+=(int d) { return *this = Saturating::add(value_, d); }
        Counter& operator-=(int d) { return *this = Saturating::add(value_, d == INT_MIN ? INT_MAX : -d); }
        Counter& operator++() { return *this += 1; }
        int operator++(int) {
            const int old = value_;
            *this += 1;
            return old;
        }

        // Writes the value (0 when negative) under its key.
        void store() const;
        // Reads the value from its key (default 0), without storing.
        void load();

    private:
        const char* key_;
        int value_ = -1;
    };

    static inline Ref<GameStatistics> instance;

    static inline Counter Jump_X_times{keys::jumpXTimes};
    static inline Counter Die_X_Times{keys::dieXTimes};
    static inline Counter Five_Levels_Passed{keys::fiveLevelsPassed};
    static inline Counter Hit_Obstacles_X_Times{keys::hitObstaclesXTimes};
    static inline Counter Hit_Opponents_X_Times{keys::hitOpponentsXTimes};
    static inline Counter Perfect_Levels_X_Times{keys::perfectLevelsXTimes};
    static inline Counter Reach_X3_Speed_X_Times{keys::reachX3SpeedXTimes};
    static inline Counter Reach_X5_Speed_X_Times{keys::reachX5SpeedXTimes};
    static inline Counter Reach_X7_Speed_X_Times{keys::reachX7SpeedXTimes};
    static inline Counter Earn_Money_X_Times{keys::earnMoneyXTimes};

    // The ten counters, in the order above.
    static std::array<Counter*, 10> counters();
    // Stores every counter under its key.
    static void storeAll();
    // Reads every counter from its key (default 0).
    static void loadAll();

    void awake() override;
    void onDestroy() override;
};

} // namespace spin
