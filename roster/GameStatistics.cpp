#include "roster/GameStatistics.h"

#include <algorithm>

#include "core/LevelStatusManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Statics.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace spin {

GameStatistics::Counter::Counter(const char* key) : key_(key) {
    Statics::registerReset([this] { value_ = -1; });
}

GameStatistics::Counter& GameStatistics::Counter::operator=(int v) {
    value_ = v;
    // Stored at once while a holder lives (it has read the stored values);
    // before that the holder's load would overwrite the stored count.
    if (GameStatistics::instance) store();
    return *this;
}

void GameStatistics::Counter::store() const {
    Prefs::setInt(key_, std::max(value_, 0));
}

void GameStatistics::Counter::load() {
    value_ = Prefs::getInt(key_, 0);
}

std::array<GameStatistics::Counter*, 10> GameStatistics::counters() {
    return {&Jump_X_times,           &Die_X_Times,
            &Five_Levels_Passed,     &Hit_Obstacles_X_Times,
            &Hit_Opponents_X_Times,  &Perfect_Levels_X_Times,
            &Reach_X3_Speed_X_Times, &Reach_X5_Speed_X_Times,
            &Reach_X7_Speed_X_Times, &Earn_Money_X_Times};
}

void GameStatistics::storeAll() {
    for (Counter* c : counters()) c->store();
}

void GameStatistics::loadAll() {
    for (Counter* c : counters()) c->load();
}

void GameStatistics::awake() {
    if (instance && instance.get() != this) {
        destroy(&gameObject());
        return;
    }
    instance = this;
    keepOnLoad(&gameObject());
    if (Jump_X_times == -1) loadAll();
    LevelStatusManager::fillLevelUnlockStatusArray();
}

void GameStatistics::onDestroy() {
    // A duplicate stores too: the counts are the process's, not the holder's.
    storeAll();
}

} // namespace spin
