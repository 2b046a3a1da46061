/*
 * Plays house ads through a simulated cycle of load, show and close. After each update the engine
 * ticks the active service, which ticks the tracked ads that are still alive; each ad's Loader
 * counts its delay down, and the ad then fires its loaded or failed callback. An interstitial or
 * rewarded video is shown through the service's openCard, which asks the game's presenter to draw
 * it, and the card's close button reaches the ad again through a weak reference. Ads find their
 * service through the file-wide activeLocal pointer, so one has to exist before an ad can show.
 */
#include "platform/services/LocalAdsService.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"

namespace spin {

// One ad of the local service: it loads over a simulated delay, and the
// service ticks it through a weak reference, so an ad its owner dropped
// simply stops.
class LocalAd {
public:
    virtual ~LocalAd() = default;
    virtual void tick(float dt) = 0;
};

namespace {

// A failed load goes back to Idle, and so does a closed card, so each showing needs a load of its
// own. Banners never enter Showing; they use shown_ instead.
enum class LoadState { Idle, Loading, Loaded, Showing };

// Calls a copy: the callback may drop the last reference to the ad it belongs to.
void call(std::function<void()> fn) { // NOLINT(performance-unnecessary-value-param): the copy is the point
    if (fn) fn();
}

bool networkDown() {
    return Settings::current().simulateNoNetwork;
}

// The load every local ad shares: a countdown that ends loaded or failed.
struct Loader {
    LoadState state = LoadState::Idle;
    float left = 0;

    void begin() {
        // A load asked for while the ad is on screen is ignored, because leaving Showing would
        // lose track of the open card. Asked for during a load, it starts the delay again.
        if (state == LoadState::Showing) return;
        state = LoadState::Loading;
        const LocalAdsService* s = LocalAdsService::active();
        left = s ? s->loadSeconds : 0;
    }
    // True on the tick the load ended; `ok` says how.
    bool advance(float dt, bool& ok) {
        if (state != LoadState::Loading) return false;
        // With loadSeconds at 1 and ticks of 0.25, the fourth tick brings this to 0 and ends the
        // load.
        left -= dt;
        if (left > 0) return false;
        // The setting is read only now, so switching the network off or on during the delay still
        // decides the result.
        ok = !networkDown();
        state = ok ? LoadState::Loaded : LoadState::Idle;
        return true;
    }
};

class LocalInterstitial : public InterstitialAd,
                          public LocalAd,
                          public std::enable_shared_from_this<LocalInterstitial> {
public:
    LocalInterstitial(std::string unit, int serial) : unit_(std::move(unit)), serial_(serial) {}

    void loadAd(const AdRequest&) override {
        if (!destroyed_) loader_.begin();
    }
    // An ad on screen still counts as loaded, so that a retry meanwhile keeps it.
    bool isLoaded() const override {
        return !destroyed_ && (loader_.state == LoadState::Loaded || loader_.state == LoadState::Showing);
    }
    void show() override {
        if (loader_.state == LoadState::Showing) return; // already on screen
        // Keeps the ad alive to the end of show(), since a callback below may drop its owner's
        // last reference. This needs an ad held by a shared_ptr, as createInterstitial makes it.
        const auto keep = shared_from_this();
        LocalAdsService* s = LocalAdsService::active();
        if (destroyed_ || !isLoaded() || !s) {
            Log::info("Interstitial not ready; the game goes on");
            call(onAdClosed);
            return;
        }
        loader_.state = LoadState::Showing;
        call(onAdOpening);
        // The presenter may hold the close function for long; a weak reference keeps that from
        // prolonging the ad's life.
        std::weak_ptr<LocalInterstitial> self = weak_from_this();
        if (!s->openCard(HouseAdCard::Interstitial, [self] {
                if (auto ad = self.lock()) ad->closed();
            }))
            closed();
    }
    void destroy() override {
        if (destroyed_) return;
        // From here tick() and loadAd() do nothing. An open card is taken down directly and not
        // through closed(), so onAdClosed stays silent.
        destroyed_ = true;
        if (loader_.state == LoadState::Showing)
            if (LocalAdsService* s = LocalAdsService::active()) s->closeCard();
    }
    std::string describe() const override { return "interstitial " + unit_ + " #" + std::to_string(serial_); }

    void tick(float dt) override {
        bool ok = false;
        if (destroyed_ || !loader_.advance(dt, ok)) return;
        call(ok ? onAdLoaded : onAdFailedToLoad);
    }

private:
    void closed() {
        if (LocalAdsService* s = LocalAdsService::active()) s->closeCard();
        // Idle comes before the callback, so that onAdClosed can call loadAd() at once; begin()
        // would ignore it in Showing.
        loader_.state = LoadState::Idle;
        call(onAdClosed);
    }

    std::string unit_;
    int serial_;
    Loader loader_;
    bool destroyed_ = false;
};

class LocalBanner : public BannerView, public LocalAd {
public:
    explicit LocalBanner(AdPosition position) : position_(position) {}

    void loadAd(const AdRequest&) override {
        if (!destroyed_ && !shown_) loader_.begin();
    }
    void destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        // A banner that never showed leaves the strip alone, as another banner may be using it.
        if (shown_)
            if (LocalAdsService* s = LocalAdsService::active())
                if (HouseAdPresenter* p = s->presenter()) p->hideBanner();
    }
    void tick(float dt) override {
        if (destroyed_) return;
        // A retry that starts here already counts this tick towards its load. With
        // bannerRetrySeconds at 0, retryIn_ stays 0 and no retry follows.
        if (retryIn_ > 0 && (retryIn_ -= dt) <= 0) loader_.begin();
        bool ok = false;
        if (!loader_.advance(dt, ok)) return;
        if (!ok) {
            const LocalAdsService* s = LocalAdsService::active();
            retryIn_ = s ? s->bannerRetrySeconds : 0;
            call(onAdFailedToLoad);
            return;
        }
        shown_ = true;
        if (LocalAdsService* s = LocalAdsService::active())
            if (HouseAdPresenter* p = s->presenter()) p->showBanner(position_);
        call(onAdLoaded);
    }

private:
    AdPosition position_;
    Loader loader_;
    float retryIn_ = 0;
    bool shown_ = false;
    bool destroyed_ = false;
};

class LocalRewardedVideo : public RewardBasedVideoAd,
                           public LocalAd,
                           public std::enable_shared_from_this<LocalRewardedVideo> {
public:
    void loadAd(const AdRequest&, const std::string&) override {
        if (LocalAdsService* s = LocalAdsService::active()) s->countRewardedLoad();
        // Asking again during a load must not restart the delay, or frequent requests could keep
        // it from ever ending.
        if (loader_.state != LoadState::Loading) loader_.begin();
    }
    // Unlike the interstitial, a video on screen does not count as loaded, so a second show()
    // meanwhile only logs.
    bool isLoaded() const override { return loader_.state == LoadState::Loaded; }
    void show() override {
        LocalAdsService* s = LocalAdsService::active();
        if (!isLoaded() || !s) {
            Log::info("Rewarded video not ready");
            return;
        }
        loader_.state = LoadState::Showing;
        left_ = s->rewardedSeconds;
        rewarded_ = false;
        call(onAdOpening);
        std::weak_ptr<LocalRewardedVideo> self = weak_from_this();
        if (!s->openCard(HouseAdCard::Rewarded, [self] {
                if (auto ad = self.lock()) ad->closed();
            })) {
            closed();
            return;
        }
        call(onAdStarted);
        // Puts the full time on the card at once, without waiting for the first tick.
        countdown();
    }

    void tick(float dt) override {
        bool ok = false;
        if (loader_.advance(dt, ok)) {
            call(ok ? onAdLoaded : onAdFailedToLoad);
            return;
        }
        // Once the reward is earned the card stays up until it is closed; rewarded_ keeps the
        // later ticks from paying again.
        if (loader_.state != LoadState::Showing || rewarded_) return;
        left_ -= dt;
        countdown();
        if (left_ > 0) return;
        rewarded_ = true;
        if (onAdRewarded) onAdRewarded("coins", 1);
    }

    // Back to a fresh, unloaded video with no listeners (Engine::reset).
    void clear() {
        loader_ = Loader{};
        rewarded_ = false;
        onAdLoaded = onAdFailedToLoad = onAdOpening = onAdStarted = onAdClosed = onAdLeavingApplication = nullptr;
        onAdRewarded = nullptr;
    }

private:
    void countdown() {
        if (LocalAdsService* s = LocalAdsService::active())
            if (HouseAdPresenter* p = s->presenter())
                p->setCountdown(left_ > 0 ? static_cast<int>(std::ceil(left_)) : 0);
    }
    void closed() {
        if (loader_.state != LoadState::Showing) return;
        if (LocalAdsService* s = LocalAdsService::active()) s->closeCard();
        // Leaving Showing also stops the countdown in tick(), so a video closed early pays
        // nothing.
        loader_.state = LoadState::Idle;
        call(onAdClosed);
    }

    Loader loader_;
    float left_ = 0;
    bool rewarded_ = false;
};

LocalAdsService* activeLocal = nullptr;

// Ticks the local service after every update, on real frame time.
class LocalAdsSystem : public System {
public:
    void afterUpdate() override {
        if (activeLocal) activeLocal->tick(Time::unscaledDeltaTime);
    }
};

} // namespace

LocalAdsService::LocalAdsService() {
    // Static because the engine is handed its address and goes on using it after this service is
    // gone.
    static LocalAdsSystem system;
    static bool installed = false; // systems outlive Engine::reset, so this does too
    if (!installed) {
        installed = true;
        Engine::addSystem(&system, 50);
        Statics::registerReset([] {
            if (activeLocal) activeLocal->reset();
        });
    }
    activeLocal = this;
}

LocalAdsService::~LocalAdsService() {
    // A newer service may have taken the pointer over already; then it must stay as it is.
    if (activeLocal == this) activeLocal = nullptr;
}

LocalAdsService* LocalAdsService::active() {
    return activeLocal;
}

void LocalAdsService::initialize(const std::string& appId) {
    appId_ = appId;
    Log::info("Ads: local house-ad service for " + appId);
}

std::shared_ptr<InterstitialAd> LocalAdsService::createInterstitial(const std::string& unitId) {
    // Counted up first, so the first interstitial describes itself as #1.
    auto ad = std::make_shared<LocalInterstitial>(unitId, ++interstitialsCreated_);
    track(ad);
    return ad;
}

std::shared_ptr<BannerView> LocalAdsService::createBanner(const std::string&, AdSize, AdPosition position) {
    ++bannersCreated_;
    auto ad = std::make_shared<LocalBanner>(position);
    track(ad);
    return ad;
}

std::shared_ptr<RewardBasedVideoAd> LocalAdsService::rewardedVideo() {
    // Every caller shares one video, which the service itself keeps alive, so its weak entry in
    // ads_ does not expire.
    if (!rewarded_) {
        auto video = std::make_shared<LocalRewardedVideo>();
        track(video);
        rewarded_ = video;
    }
    return rewarded_;
}

void LocalAdsService::setPresenter(std::unique_ptr<HouseAdPresenter> presenter) {
    presenter_ = std::move(presenter);
}

void LocalAdsService::track(const std::shared_ptr<LocalAd>& ad) {
    ads_.push_back(ad);
}

void LocalAdsService::tick(float realSeconds) {
    std::erase_if(ads_, [](const std::weak_ptr<LocalAd>& w) { return w.expired(); });
    // A callback may create an ad, and track() would then grow ads_ in the middle of a loop over
    // it.
    ticking_.assign(ads_.begin(), ads_.end());
    // Each ad is locked only at its turn: one dropped by an earlier ad's callback is skipped, and
    // the one ticking lives until its tick returns.
    for (const auto& w : ticking_)
        if (auto ad = w.lock()) ad->tick(realSeconds);
    ticking_.clear();
}

bool LocalAdsService::openCard(HouseAdCard card, std::function<void()> close) {
    // Refuses while another card is up. The flag and the count change only after the presenter has
    // accepted the card.
    if (cardOpen_ || !presenter_ || !presenter_->openCard(card, std::move(close))) return false;
    cardOpen_ = true;
    ++cardsShown_;
    return true;
}

void LocalAdsService::closeCard() {
    if (!cardOpen_) return;
    // Cleared first, so a presenter that calls back into closeCard() finds nothing left to close.
    cardOpen_ = false;
    if (presenter_) presenter_->closeCard();
}

void LocalAdsService::reset() {
    ads_.clear();
    if (rewarded_) {
        // Callers may still hold the video, so the same object is cleared and tracked again; left
        // out of ads_, it would never load.
        static_cast<LocalRewardedVideo&>(*rewarded_).clear();
        ads_.push_back(std::static_pointer_cast<LocalRewardedVideo>(rewarded_));
    }
    // The game has to set a presenter again after a reset before any card can open.
    presenter_.reset();
    appId_.clear();
    interstitialsCreated_ = bannersCreated_ = rewardedLoads_ = cardsShown_ = 0;
    cardOpen_ = false;
}

} // namespace spin
