/*
 * Turns a top's unlock type into one number: types 0 to 9 index GameStatistics::counters()
 * directly, so the enum and that array must keep the same order.
 */
#include "roster/PlayerData.h"

#include "roster/GameStatistics.h"
#include "roster/PlayerPresfManager.h"

namespace spin {

int PlayerData::currentProgress(int status) const {
    if (_unlockType == Unlock_with_X_consecutive_days)
        return status <= 0 ? PlayerPresfManager::Prefs_ConsecutiveDay() : valueToUnlock;
    const auto counters = GameStatistics::counters();
    const int type = static_cast<int>(_unlockType);
    if (type < 0 || type >= static_cast<int>(counters.size())) return 0;
    return counters[static_cast<std::size_t>(type)]->value();
}

} // namespace spin
