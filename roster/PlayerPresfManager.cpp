#include "roster/PlayerPresfManager.h"

#include "core/StoredKeys.h"
#include "platform/prefs/Prefs.h"

namespace spin {

void PlayerPresfManager::Init(int numberOfPlayers) {
    selectedPlayerNum = keys::selectedPlayer.get();
    consecutiveDay = keys::consecutiveDay.get();
    playersStatsValue = std::vector<int>(static_cast<size_t>(numberOfPlayers < 0 ? 0 : numberOfPlayers) + 1, 0);
    // The first top is free: it starts unlocked with its alert already seen.
    if (numberOfPlayers >= 1) keep(1, Prefs::getInt(keys::playerStats(1), 2));
    receivedRewardDayNum = keys::receivedRewardDayNum.get();
    for (int n = 2; n <= numberOfPlayers; ++n) keep(n, Prefs::getInt(keys::playerStats(n), -1));
}

int PlayerPresfManager::Prefs_Selected_Player_Num() {
    return keys::selectedPlayer.get();
}
void PlayerPresfManager::Prefs_Selected_Player_Num(int value) {
    keys::selectedPlayer.set(value);
}

int PlayerPresfManager::Prefs_ConsecutiveDay() {
    return keys::consecutiveDay.get();
}
void PlayerPresfManager::Prefs_ConsecutiveDay(int value) {
    keys::consecutiveDay.set(value);
}

int PlayerPresfManager::Prefs_ReceivedRewardDayNum() {
    return keys::receivedRewardDayNum.get();
}
void PlayerPresfManager::Prefs_ReceivedRewardDayNum(int value) {
    keys::receivedRewardDayNum.set(value);
}

int PlayerPresfManager::SelectedPlayerIndex(int numberOfPlayers) {
    const int stored = Prefs_Selected_Player_Num();
    // With 5 players a stored 3 gives index 2, while 0 or 6 falls back to index 0, the free top.
    return stored >= 1 && stored <= numberOfPlayers ? stored - 1 : 0;
}

void PlayerPresfManager::Prefs_SetPlayerStats(int i, int stats) {
    Prefs::setInt(keys::playerStats(i), stats);
    keep(i, Prefs::getInt(keys::playerStats(i), 0));
}

int PlayerPresfManager::Prefs_GetPlayerStats(int i) {
    const int value = Prefs::getInt(keys::playerStats(i), 0);
    keep(i, value);
    return value;
}

// Writes element i, growing the array when a caller asks past its end (a
// roster read before Init, or a bigger roster than Init was given).
void PlayerPresfManager::keep(int i, int value) {
    if (i < 0) return;
    std::vector<int>& values = playersStatsValue.get();
    if (static_cast<size_t>(i) >= values.size()) values.resize(static_cast<size_t>(i) + 1, 0);
    if (i > 0) values[static_cast<size_t>(i)] = value;
}

} // namespace spin
