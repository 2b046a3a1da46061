#pragma once
// A banner for one ad unit at a fixed place on the screen. It shows once it
// has loaded and stays until destroyed.
#include <functional>

#include "platform/services/AdRequest.h"

namespace spin {

class BannerView {
public:
    virtual ~BannerView() = default;

    std::function<void()> onAdLoaded;
    std::function<void()> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual void destroy() = 0;
};

} // namespace spin
