/*
 * Forwards ad requests as events and records leaderboard and achievement requests in static
 * fields, which awake resets.
 */
#include "services/JCBridge.h"

#include "platform/core/Log.h"

namespace spin {

void JCBridge::LaunchAdInterstitial() {
    Log::info("LaunchAdInterstitial ");
    OnLaunchAdInterstitial.raise();
}

bool JCBridge::LaunchRewardVideoAd() {
    // The ad component shows a loaded video at once, inside the raise.
    rewardVideoOpened = false;
    // The flag is cleared first so that an earlier video cannot count for this request, and it is
    // read right after the raise returns.
    OnLaunchRewardVideoAd.raise();
    if (rewardVideoOpened) return true;
    OnRewardVideoUnavailable.raise();
    return false;
}

void JCBridge::SubmitScore(int leaderboardNumber, int score) {
    lbNumber = leaderboardNumber;
    lbScore = score;
}

void JCBridge::LaunchLeaderboards() {
    lbLaunch = true;
}

void JCBridge::LaunchAchievements() {
    achLaunch = true;
}

void JCBridge::awake() {
    lbNumber = 0;
    lbScore = 0;
    lbLaunch = false;
    achLaunch = false;
    interstitialLaunch = false;
    rewardFlag = 0;
}

} // namespace spin
