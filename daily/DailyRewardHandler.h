#pragma once
// The daily reward panel: seven day tiles for the streak kept by
// TimeManager, today's claimable once. It opens when the notification canvas
// raises LaunchRewardAlert. A claim credits today's coins to the
// money, remembers the day in keys::receivedRewardDayNum, flies a "+n" text to
// the coin total and closes the panel.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/math/Math.h"

namespace spin {

class DailyReward;
class RawImage;
class RectTransform;
class Text;

class DailyRewardHandler : public Component {
public:
    Prefab reward;                // template of one day tile (a DailyReward on its root)
    Ref<RectTransform> bg;        // holds the tiles; its parent is the panel that scales
    Ref<DailyReward> dailyReward; // the tile built last
    int totalRewardDays = 7;
    Ref<Text> heading;
    float dullValue = 0.6f; // opacity of days still ahead
    Ref<DailyReward> claimTodayReward;
    Ref<DailyReward> claimTomorrowReward;
    std::array<int, 7> rewardValues{10, 30, 50, 70, 90, 110, 130};
    Ref<RawImage> rawImage; // the backdrop, on this component's object
    int rewardCoins = 0;    // today's reward
    Ref<Text> rewardText;   // the "+n" that flies to the coin total
    bool isClaimButtonPressed = false;

    // Raised with the coins when the "+n" has reached the coin total.
    static inline Event<int> OnRewardRecieved;
    // Raised once the panel has closed.
    static inline Event<> OnRewardClosed;
    // Where the coin total is shown: rewardText's local position as placed.
    static inline Static<Vec3> totalCoinsPos{Vec3(0)};

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Shows the panel when today's reward is still to be claimed; otherwise only logs.
    void LaunchDailyReward();
    // Claims today's reward; a second call does nothing.
    void ClaimReward();
    // Shows (scaling in) or hides the panel, its heading and backdrop.
    void SetActiveDailyReward(bool stats);

private:
    void buildTiles();
    void clearTiles();
    void flyCoins();
    Routine closeAfterClaim();
    Transform* panel() const;

    int builtForDay_ = 0; // the streak day the tiles show; 0: none built
    Subscription rewardAlertListener_;
    bool listening_ = false;
    std::vector<Ref<GameObject>> tiles_;
};

} // namespace spin
