#pragma once
// The stored side of the roster: which top is selected, each top's unlock
// status and the consecutive-day values the daily reward keeps. Everything
// is class-level and lives for the process; Init() loads it from stored
// preferences, and each setter writes its key at once.
#include <string>
#include <vector>

#include "core/StoredKeys.h"
#include "platform/core/Statics.h"

namespace spin {

// The unlock status of a top, as stored under keys::playerStats(n).
struct PlayerStatsEnum {
    enum PlayerStats : int {
        locked = -1,                     // target still ahead
        unlockedFromPlayerSelection = 0, // found unlocked by the selection screen
        unlockedFromGamePlay = 1,        // found unlocked in play; its alert is still to come
        displayedUnlockedAlert = 2,      // its alert has been shown
        playedWithNewCharcter = 3,       // chosen at least once
    };
};

class PlayerPresfManager {
public:
    static inline const std::string selectedPlayer = keys::selectedPlayer.name;
    static inline const std::string key_PlayerStats = keys::playerStatsPrefix;

    static inline Static<int> selectedPlayerNum{1};
    static inline Static<int> consecutiveDay{1};
    static inline Static<int> receivedRewardDayNum{0};
    // Status of each top by player number; element 0 is unused and stays 0.
    static inline Static<std::vector<int>> playersStatsValue{};

    // Loads the statics for a roster of `numberOfPlayers` tops.
    static void Init(int numberOfPlayers);

    // The stored selection (default 1, the first top); setting it leaves
    // selectedPlayerNum alone.
    static int Prefs_Selected_Player_Num();
    static void Prefs_Selected_Player_Num(int value);
    // The stored streak (default 1); setting it leaves consecutiveDay alone.
    static int Prefs_ConsecutiveDay();
    static void Prefs_ConsecutiveDay(int value);
    // The streak day whose reward was last claimed (default 0).
    static int Prefs_ReceivedRewardDayNum();
    static void Prefs_ReceivedRewardDayNum(int value);

    // The roster index (0 for the first top) of the stored selection in a
    // roster of `numberOfPlayers`. Stored numbers count from 1; 0, a missing
    // key or a number past the roster all mean the first top, so every reader
    // of keys::selectedPlayer lands on the same top.
    static int SelectedPlayerIndex(int numberOfPlayers);

    // Stores the status of top i and reads it back into playersStatsValue.
    static void Prefs_SetPlayerStats(int i, int stats);
    // Reads the status of top i (default 0) into playersStatsValue and returns it.
    static int Prefs_GetPlayerStats(int i);

private:
    static void keep(int i, int value);
};

} // namespace spin
