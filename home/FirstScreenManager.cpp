#include "home/FirstScreenManager.h"

#include <string>

#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace spin {

void FirstScreenManager::UpdateTotalMoney() {
    if (totalEarnings) totalEarnings->text = "$" + std::to_string(Prefs::getInt("money", 0));
}

} // namespace spin
