/*
 * Runs the ads from one surviving instance. start sets up the service, makes the first requests
 * and subscribes to JCBridge; update then repeats the requests on a timer. A show request arrives
 * through a JCBridge event, and the result goes back through JCBridge's static fields and the two
 * closed events. Switching ads off affects the banner and the interstitial, not the rewarded
 * video.
 */
#include "services/AdsHandler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/AdsService.h"
#include "services/JCBridge.h"
#include "ui/PlayerOptions.h"

namespace spin {
namespace {

AdPosition servicePosition(AdsHandler::BannerPos pos) {
    switch (pos) {
    case AdsHandler::BannerPos::LowerLeft: return AdPosition::BottomLeft;
    case AdsHandler::BannerPos::LowerRight: return AdPosition::BottomRight;
    case AdsHandler::BannerPos::UpperCenter: return AdPosition::Top;
    case AdsHandler::BannerPos::UpperLeft: return AdPosition::TopLeft;
    case AdsHandler::BannerPos::UpperRight: return AdPosition::TopRight;
    // BannerPos::none would also land here, but CreateBannerAd returns before asking for its
    // position.
    default: return AdPosition::Bottom;
    }
}

// Off for this run (--set adsOff=true, SPIN_ADSOFF) or by the player's own
// stored choice from the settings screen, which takes effect the moment it changes.
bool adsOff() {
    return Settings::current().adsOff || PlayerOptions::adsOff;
}

} // namespace

void AdsHandler::awake() {
    if (instance && instance.get() != this) {
        destroy(&gameObject());
        return;
    }
    instance = this;
    keepOnLoad(&gameObject());
}

void AdsHandler::start() {
    // A copy that lost in awake must not initialise the service or subscribe a second time; update
    // makes the same test.
    if (instance.get() != this) return;
    AdsService& service = AdsService::current();
    service.initialize(adId);
    // Must come before LoadRewardVideoAd, which does nothing while this pointer is null.
    rewardBasedVideo = service.rewardedVideo();

    LaodInstertialAd();
    CreateBannerAd();
    // The banner's callbacks have nothing to do; they are attached so that the service has listeners.
    if (bannerView) {
        bannerView->onAdLoaded = [] {};
        bannerView->onAdFailedToLoad = [] {};
        bannerView->onAdOpening = [] {};
        bannerView->onAdClosed = [] {};
        bannerView->onAdLeavingApplication = [] {};
    }

    LoadRewardVideoAd();
    if (rewardBasedVideo) attachRewardedCallbacks(*rewardBasedVideo);

    interstitialListener_ = JCBridge::OnLaunchAdInterstitial.subscribe([this] { ShowInstertialAd(); });
    rewardListener_ = JCBridge::OnLaunchRewardVideoAd.subscribe([this] { ShowRewardVideoAd(); });
    listening_ = true;
}

void AdsHandler::update() {
    if (instance.get() != this) return;
    // Runs every frame, ahead of the timer, so a changed choice does not wait for the next round
    // of requests.
    applyAdsOff();
    _time += Time::deltaTime;
    // With the default of 5, a round starts on the first frame that takes the sum past 5 seconds.
    // The excess is dropped, so rounds are slightly more than 5 seconds apart.
    if (_time <= static_cast<float>(INVOKE_REWARD_AD_TIME)) return;
    _time = 0;
    LoadRewardVideoAd();
    LaodInstertialAd();
    CreateBannerAd();
}

void AdsHandler::onDestroy() {
    // Only an instance that finished start has subscriptions; a duplicate skips this.
    if (listening_) {
        interstitialListener_.reset();
        rewardListener_.reset();
        listening_ = false;
    }
    // The rewarded video is the service's and outlives this component: leave it no listener.
    if (rewardBasedVideo) {
        RewardBasedVideoAd& v = *rewardBasedVideo;
        v.onAdLoaded = v.onAdFailedToLoad = v.onAdOpening = v.onAdStarted = v.onAdClosed = v.onAdLeavingApplication =
            nullptr;
        v.onAdRewarded = nullptr;
    }
    if (interstitial) interstitial->destroy();
    if (bannerView) bannerView->destroy();
    interstitial.reset();
    bannerView.reset();
    rewardBasedVideo.reset();
    // A duplicate being destroyed must not clear the surviving instance.
    if (instance.get() == this) instance.reset();
}

void AdsHandler::LaodInstertialAd() {
    if (adsOff()) return;
    if (interstitial && interstitial->isLoaded()) return;
    // A retry replaces the interstitial that did not load with a fresh object.
    if (interstitial) interstitial->destroy();
    interstitial = AdsService::current().createInterstitial(instertialAdId);
    attachInterstitialCallbacks(*interstitial);
    interstitial->loadAd(AdRequest{});
}

void AdsHandler::CreateBannerAd() {
    // Tests that the banner exists, not that it has loaded. applyAdsOff clears the pointer, so a
    // later round can create a banner again once ads are back on.
    if (bannerView || bannerPos == BannerPos::none || adsOff()) return;
    bannerView = AdsService::current().createBanner(bannerAdId, AdSize::SmartBanner, servicePosition(bannerPos));
    bannerView->loadAd(AdRequest{});
}

void AdsHandler::LoadRewardVideoAd() {
    if (!rewardBasedVideo || rewardBasedVideo->isLoaded()) return;
    rewardBasedVideo->loadAd(AdRequest{}, rewardVideoId);
}

// Whoever waits for the closed event is released even when there is no interstitial or ads are
// off.
void AdsHandler::ShowInstertialAd() {
    if (interstitial && !adsOff())
        interstitial->show();
    else
        OnInterstatialAdClosed.raise();
}

void AdsHandler::ShowRewardVideoAd() {
    // With no loaded video nothing opens and rewardVideoOpened stays false, which is how
    // JCBridge::LaunchRewardVideoAd learns of it.
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) rewardBasedVideo->show();
}

void AdsHandler::attachInterstitialCallbacks(InterstitialAd& ad) {
    Ref<AdsHandler> self = this;
    // A raw pointer, because a shared_ptr held by the ad's own callback would keep the ad alive in
    // a cycle.
    InterstitialAd* raw = &ad;
    ad.onAdLoaded = [raw] { Log::info("Onloaded " + raw->describe()); };
    ad.onAdFailedToLoad = [] {};
    ad.onAdOpening = [] {};
    ad.onAdClosed = [self, raw] {
        OnInterstatialAdClosed.raise();
        // The next retry loads a fresh one; this one is done.
        if (self && self->interstitial.get() == raw) {
            self->interstitial->destroy();
            self->interstitial.reset();
        }
    };
    ad.onAdLeavingApplication = [] {};
}

// The callbacks form a small state machine. Opening sets none, a reward sets completeWatched, and
// closing turns that into giveReward. A video closed early goes from none to dontGiveReward.
void AdsHandler::attachRewardedCallbacks(RewardBasedVideoAd& video) {
    video.onAdLoaded = [] {};
    video.onAdFailedToLoad = [] {};
    video.onAdOpening = [] {
        JCBridge::rewardVideoStatus = JCBridge::RewardVideoStatus::none;
        JCBridge::rewardVideoOpened = true;
    };
    video.onAdStarted = [] {};
    video.onAdRewarded = [](const std::string&, double) {
        JCBridge::rewardVideoStatus = JCBridge::RewardVideoStatus::completeWatched;
    };
    video.onAdClosed = [] {
        JCBridge::rewardVideoStatus = JCBridge::rewardVideoStatus.get() == JCBridge::RewardVideoStatus::completeWatched
                                          ? JCBridge::RewardVideoStatus::giveReward
                                          : JCBridge::RewardVideoStatus::dontGiveReward;
        // Raised last, so listeners read the final status and not completeWatched.
        OnRewardVideoClosed.raise();
    };
    video.onAdLeavingApplication = [] {};
}

// The Load and Create methods check adsOff as well, so what is dropped here is not requested again
// while ads stay off.
void AdsHandler::applyAdsOff() {
    if (!adsOff()) return;
    if (bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
    if (interstitial) {
        interstitial->destroy();
        interstitial.reset();
    }
}

} // namespace spin
