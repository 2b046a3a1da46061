#include "roster/UnlockDiscription.h"

namespace spin {

std::string UnlockDiscription::GetUnlockDis(bool, int unlockType, int xTimes) {
    // A fixed word, the number and a fixed tail per type, as the roster's
    // texts have always read (the trailing spaces are part of them). The
    // money statistic counts runs whose winnings were collected, not coins,
    // and its text says so.
    static const char* const words[][2] = {
        {"Jump ", " times "},           {"Die ", " times "},
        {"Pass ", " Levels "},          {"Hit ", " Obstacles "},
        {"Hit ", " Opponents "},        {"Do ", " Perfect Runs "},
        {"Reach X3 Speed ", " Times"},  {"Reach X5 Speed ", " Times"},
        {"Reach X7 Speed ", " Times"},  {"Collect your winnings ", " times"},
        {"Play ", " Consecutive days"},
    };
    if (unlockType >= 0 && unlockType < static_cast<int>(std::size(words)))
        targetStr = words[unlockType][0] + std::to_string(xTimes) + words[unlockType][1];
    return targetStr;
}

} // namespace spin
