#pragma once
// The ads service the game's ad component talks to: initialise with the
// application identifier, then banners, interstitials and the rewarded video,
// each per ad-unit identifier, with their callbacks. Every callback arrives in
// the frame loop, never on another thread.
//
// This build installs LocalAdsService, which draws house ads through the game
// and needs no network. A phone build puts the vendor's ads library behind
// this same interface: a class deriving from AdsService (and the three ad
// classes) that forwards to the vendor's calls and queues the vendor's
// callbacks so that they are delivered from a System in the frame loop, and
// one AdsService::install() call in app/main.cpp before the first scene.
#include <memory>
#include <string>

#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/RewardBasedVideoAd.h"

namespace spin {

class AdsService {
public:
    virtual ~AdsService() = default;

    virtual void initialize(const std::string& appId) = 0;
    // A fresh interstitial for `unitId`, not loaded yet.
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    // A banner for `unitId` at `position`, not loaded yet (nothing shows until it loads).
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    // The service's single rewarded-video object.
    virtual std::shared_ptr<RewardBasedVideoAd> rewardedVideo() = 0;

    // The service of this process (the local one unless another was installed).
    static AdsService& current();
    // Replaces the service (a vendor's, or a test's); null puts the local one back.
    static void install(std::unique_ptr<AdsService> service);
};

} // namespace spin
