#pragma once
// The description of one top of the roster, carried by the root of its
// template: which lifetime statistic unlocks it, the target, its name and
// portrait. It also holds the unlock rule the selection screen and the
// unlock tracker share.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UiTexture.h"

namespace spin {

class PlayerData : public Component {
public:
    enum UnlockType : int {
        Jump_X_times = 0,
        Die_X_Times = 1,
        Five_Levels_Passed = 2,
        Hit_Obstacles_X_Times = 3,
        Hit_Opponents_X_Times = 4,
        Perfect_Levels_X_Times = 5,
        Reach_X3_Speed_X_Times = 6,
        Reach_X5_Speed_X_Times = 7,
        Reach_X7_Speed_X_Times = 8,
        Earn_Money_X_Times = 9,
        Unlock_with_X_consecutive_days = 10,
    };

    UnlockType _unlockType = Jump_X_times;
    std::string playerName;
    int valueToUnlock = 0;
    TextureHandle characterTexture;
    // The top as a grey shape with no colours, shown while it is still locked.
    TextureHandle lockedTexture;

    // Progress toward the target for a top whose status is `status`: the
    // statistic of its type, or for a consecutive-days top the stored day
    // count while it is still locked or only found (status 0 or lower) and
    // its own target once it has been unlocked. An unknown type counts 0.
    int currentProgress(int status) const;
    // True when `progress` meets the target.
    bool targetReached(int progress) const { return progress >= valueToUnlock; }
};

} // namespace spin
