#pragma once
// The game's only client of the ads service: keeps a banner, an interstitial
// and the rewarded video loaded, asking again every few seconds for whichever
// is not ready, shows them when the JCBridge hub asks, and turns the
// rewarded video's callbacks into JCBridge::rewardVideoStatus. It survives
// scene loads; a second copy made by a later scene removes itself.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/RewardBasedVideoAd.h"

namespace spin {

class AdsHandler : public Component {
public:
    enum class BannerPos : std::int32_t {
        LowerCenter = 0,
        LowerLeft = 1,
        LowerRight = 2,
        UpperCenter = 3,
        UpperLeft = 4,
        UpperRight = 5,
        none = 6,
    };

    static inline Ref<AdsHandler> instance;
    // Raised after a rewarded video closed, once its outcome is in JCBridge::rewardVideoStatus.
    static inline Event<> OnRewardVideoClosed;
    // Raised after an interstitial closed (or at once when none was there).
    static inline Event<> OnInterstatialAdClosed;

    std::string adId;           // the ads service's application identifier
    std::string instertialAdId; // ad-unit identifiers
    std::string bannerAdId;
    std::string rewardVideoId;
    BannerPos bannerPos = BannerPos::LowerCenter;
    int INVOKE_REWARD_AD_TIME = 5; // seconds between requests for what is not ready

    std::shared_ptr<InterstitialAd> interstitial;         // the current one, or null
    std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo; // the service's own
    std::shared_ptr<BannerView> bannerView;               // created once, or null
    float _time = 0;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Requests; each does nothing when its ad is already there.
    void LaodInstertialAd();
    void CreateBannerAd();
    void LoadRewardVideoAd();

    void ShowInstertialAd();
    void ShowRewardVideoAd();

private:
    void attachInterstitialCallbacks(InterstitialAd& ad);
    void attachRewardedCallbacks(RewardBasedVideoAd& video);
    // Drops the banner and the interstitial once the player has switched ads off.
    void applyAdsOff();

    Subscription interstitialListener_;
    Subscription rewardListener_;
    bool listening_ = false;
};

} // namespace spin
