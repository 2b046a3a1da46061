#pragma once
// The unlock texts of the roster ("Jump 10 times ", "Play 3 Consecutive days").
#include <string>

#include "platform/core/Statics.h"

namespace spin {

class UnlockDiscription {
public:
    // The text built last; an unknown unlock type gets it again.
    static inline Static<std::string> targetStr{std::string()};

    // The unlock text of `unlockType` with target `xTimes`. `isLocked` does
    // not change the wording.
    static std::string GetUnlockDis(bool isLocked, int unlockType, int xTimes);
};

} // namespace spin
