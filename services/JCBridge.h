#pragma once
// The hub through which the game's screens ask for ads without knowing the
// ads service: two request events and the outcome of the last rewarded
// video. The ad component listens to the events; raising one with no
// listener does nothing.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Statics.h"

namespace spin {

class JCBridge : public Component {
public:
    enum class RewardVideoStatus : std::int32_t {
        none = 0,
        completeWatched = 1,
        inCompleteWatched = 2,
        giveReward = 3,
        dontGiveReward = 4,
    };

    // Outcome of the rewarded video shown last; readers set it back to none.
    static inline Static<RewardVideoStatus> rewardVideoStatus{RewardVideoStatus::none};
    // Raised to show an interstitial.
    static inline Event<> OnLaunchAdInterstitial;
    // Raised to show a rewarded video.
    static inline Event<> OnLaunchRewardVideoAd;
    // Raised when a rewarded video was asked for and none could open (none
    // loaded, no network): the screen that asked tells the player so.
    static inline Event<> OnRewardVideoUnavailable;
    // Set by the ad component when a video opens; LaunchRewardVideoAd reads it
    // to learn whether its request opened one.
    static inline Static<bool> rewardVideoOpened{false};

    // The last score submission, and request flags nothing reads.
    static inline Static<int> lbNumber{0};
    static inline Static<int> lbScore{0};
    static inline Static<bool> lbLaunch{false};
    static inline Static<bool> achLaunch{false};
    static inline Static<bool> interstitialLaunch{false};
    static inline Static<int> rewardFlag{0};

    // Logs "LaunchAdInterstitial " and raises OnLaunchAdInterstitial.
    static void LaunchAdInterstitial();
    // Raises OnLaunchRewardVideoAd; true when a video opened for it. When none
    // did, raises OnRewardVideoUnavailable and returns false.
    static bool LaunchRewardVideoAd();
    static void SubmitScore(int leaderboardNumber, int score);
    static void LaunchLeaderboards();
    static void LaunchAchievements();

    // Resets the submission and the request flags.
    void awake() override;
};

} // namespace spin
