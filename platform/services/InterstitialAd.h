#pragma once
// A full-screen ad for one ad unit: load it, ask whether it loaded, show it,
// destroy it. A destroyed ad delivers no further callbacks.
#include <functional>
#include <string>

#include "platform/services/AdRequest.h"

namespace spin {

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    std::function<void()> onAdLoaded;
    std::function<void()> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Shows the ad; one that cannot show reports closed at once, so nothing waits on it.
    virtual void show() = 0;
    virtual void destroy() = 0;
    // A short description for the log ("interstitial <unit> #<n>").
    virtual std::string describe() const = 0;
};

} // namespace spin
