#pragma once
// An ads service that needs no network: every load completes after a short
// simulated delay (and fails while the simulateNoNetwork setting is on), and
// the ads are house ads drawn by the game through a HouseAdPresenter. The
// delays run on real frame time, so a paused game still loads and counts down.
// Counters of what was asked are kept for tests and the log.
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AdsService.h"
#include "platform/services/HouseAdPresenter.h"

namespace spin {

class LocalAd;

class LocalAdsService : public AdsService {
public:
    LocalAdsService();
    ~LocalAdsService() override;

    void initialize(const std::string& appId) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    std::shared_ptr<RewardBasedVideoAd> rewardedVideo() override;

    // The local service when it is the current one, else null.
    static LocalAdsService* active();

    // The game's drawing of the cards; replaces any earlier one.
    void setPresenter(std::unique_ptr<HouseAdPresenter> presenter);
    bool hasPresenter() const { return presenter_ != nullptr; }
    HouseAdPresenter* presenter() const { return presenter_.get(); }

    // Advances loads and the rewarded countdown (the frame loop calls it).
    void tick(float realSeconds);
    // Forgets every ad and counter (Engine::reset).
    void reset();

    float loadSeconds = 1.0f;         // simulated load time of every ad
    float rewardedSeconds = 5.0f;     // length of the rewarded "video"
    float bannerRetrySeconds = 30.0f; // a banner that failed to load tries again by itself

    // What was asked since the last reset.
    const std::string& appId() const { return appId_; }
    int interstitialsCreated() const { return interstitialsCreated_; }
    int bannersCreated() const { return bannersCreated_; }
    int rewardedLoadRequests() const { return rewardedLoads_; }
    int cardsShown() const { return cardsShown_; }
    bool cardOpen() const { return cardOpen_; }

    // Used by the local ads: open a card (false when none can be drawn) and close it.
    bool openCard(HouseAdCard card, std::function<void()> close);
    void closeCard();
    void track(const std::shared_ptr<LocalAd>& ad);
    void countRewardedLoad() { ++rewardedLoads_; }

private:
    std::string appId_;
    std::unique_ptr<HouseAdPresenter> presenter_;
    std::vector<std::weak_ptr<LocalAd>> ads_;
    std::vector<std::weak_ptr<LocalAd>> ticking_; // the copy ticked, so that ads made mid-tick wait a frame
    std::shared_ptr<RewardBasedVideoAd> rewarded_;
    int interstitialsCreated_ = 0;
    int bannersCreated_ = 0;
    int rewardedLoads_ = 0;
    int cardsShown_ = 0;
    bool cardOpen_ = false;
};

} // namespace spin
