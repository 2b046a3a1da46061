#include "roster/PlayerPresfManager.h"

#include "platform/prefs/Prefs.h"

namespace spin {

namespace {
constexpr const char* consecutiveDayKey = "consecutiveDay";
constexpr const char* receivedRewardDayNumKey = "receivedRewardDayNum";

std::string statsKey(int i) {
    return PlayerPresfManager::key_PlayerStats + std::to_string(i);
}
} // namespace

void PlayerPresfManager::Init(int numberOfPlayers) {
    selectedPlayerNum = Prefs::getInt(selectedPlayer, 1);
    consecutiveDay = Prefs::getInt(consecutiveDayKey, 1);
    playersStatsValue = std::vector<int>(static_cast<size_t>(numberOfPlayers < 0 ? 0 : numberOfPlayers) + 1, 0);
    // The first top is free: it starts unlocked with its alert already seen.
    if (numberOfPlayers >= 1) keep(1, Prefs::getInt(statsKey(1), 2));
    receivedRewardDayNum = Prefs::getInt(receivedRewardDayNumKey, 0);
    for (int n = 2; n <= numberOfPlayers; ++n) keep(n, Prefs::getInt(statsKey(n), -1));
}

int PlayerPresfManager::Prefs_Selected_Player_Num() {
    return Prefs::getInt(selectedPlayer, 1);
}
void PlayerPresfManager::Prefs_Selected_Player_Num(int value) {
    Prefs::setInt(selectedPlayer, value);
}

int PlayerPresfManager::Prefs_ConsecutiveDay() {
    return Prefs::getInt(consecutiveDayKey, 1);
}
void PlayerPresfManager::Prefs_ConsecutiveDay(int value) {
    Prefs::setInt(consecutiveDayKey, value);
}

int PlayerPresfManager::Prefs_ReceivedRewardDayNum() {
    return Prefs::getInt(receivedRewardDayNumKey, 0);
}
void PlayerPresfManager::Prefs_ReceivedRewardDayNum(int value) {
    Prefs::setInt(receivedRewardDayNumKey, value);
}

int PlayerPresfManager::SelectedPlayerIndex(int numberOfPlayers) {
    const int stored = Prefs_Selected_Player_Num();
    return stored >= 1 && stored <= numberOfPlayers ? stored - 1 : 0;
}

void PlayerPresfManager::Prefs_SetPlayerStats(int i, int stats) {
    Prefs::setInt(statsKey(i), stats);
    keep(i, Prefs::getInt(statsKey(i), 0));
}

int PlayerPresfManager::Prefs_GetPlayerStats(int i) {
    const int value = Prefs::getInt(statsKey(i), 0);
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
