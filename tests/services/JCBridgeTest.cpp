// The ad hub: request events reach their listeners, and with none they do nothing.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "services/JCBridge.h"

using namespace spin;

TEST(JCBridge, RequestsWithoutAListenerDoNothing) {
    LogCapture log;
    JCBridge::LaunchAdInterstitial();
    JCBridge::LaunchRewardVideoAd();
    // The request is logged even when nobody listens, so the line shows that the call ran and
    // simply had no effect.
    EXPECT_EQ(log.count("LaunchAdInterstitial "), 1);
    EXPECT_EQ(JCBridge::rewardVideoStatus, JCBridge::RewardVideoStatus::none);
}

TEST(JCBridge, RequestsReachTheirOwnListeners) {
    int interstitials = 0, videos = 0;
    // The returned subscription keeps the listener attached, so it is held in a variable until the
    // reset below.
    Subscription a = JCBridge::OnLaunchAdInterstitial.subscribe([&] { ++interstitials; });
    Subscription b = JCBridge::OnLaunchRewardVideoAd.subscribe([&] { ++videos; });
    JCBridge::LaunchRewardVideoAd();
    JCBridge::LaunchRewardVideoAd();
    JCBridge::LaunchAdInterstitial();
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(videos, 2);
    a.reset();
    b.reset();
    // With both listeners detached, another request must leave the count at 1.
    JCBridge::LaunchAdInterstitial();
    EXPECT_EQ(interstitials, 1);
}

TEST(JCBridge, TheHubComponentClearsTheSubmissionAndFlags) {
    JCBridge::SubmitScore(2, 900);
    JCBridge::LaunchLeaderboards();
    JCBridge::LaunchAchievements();
    // Set before the hub exists, so the check at the end can tell a kept outcome from a cleared
    // one.
    JCBridge::rewardVideoStatus = JCBridge::RewardVideoStatus::giveReward;
    EXPECT_EQ(JCBridge::lbScore, 900);
    EXPECT_TRUE(JCBridge::lbLaunch);
    // Adding the component is what does the clearing; the submission and flags are static and held
    // their values until here.
    GameObject::create("Bridge")->addComponent<JCBridge>();
    EXPECT_EQ(JCBridge::lbNumber, 0);
    EXPECT_EQ(JCBridge::lbScore, 0);
    EXPECT_FALSE(JCBridge::lbLaunch);
    EXPECT_FALSE(JCBridge::achLaunch);
    EXPECT_EQ(JCBridge::rewardVideoStatus, JCBridge::RewardVideoStatus::giveReward) << "the outcome is kept";
    // Pins the number behind the name, so reordering the outcomes fails here.
    EXPECT_EQ(static_cast<int>(JCBridge::RewardVideoStatus::dontGiveReward), 4);
}
