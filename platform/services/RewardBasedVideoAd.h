#pragma once
// The service's single rewarded video: load it for an ad unit, ask whether it
// loaded, show it. The viewer earns the reward (onAdRewarded) only by watching
// to the end; closing it is reported either way, after any reward.
#include <functional>
#include <string>

#include "platform/services/AdRequest.h"

namespace spin {

class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;

    std::function<void()> onAdLoaded;
    std::function<void()> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdStarted;
    // The reward's type and amount, as the ad unit defines them.
    std::function<void(const std::string& type, double amount)> onAdRewarded;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

    virtual void loadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    // Shows the video if loaded; one that cannot show reports closed at once.
    virtual void show() = 0;
};

} // namespace spin
