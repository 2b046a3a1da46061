// The ad component over the local ads service, with the game's own house-ad
// cards: what is requested, retried and shown, and what a rewarded video's
// viewing leaves in the hub.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/interface/HouseAdCards.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/services/AdsService.h"
#include "platform/services/LocalAdsService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdsHandler.h"
#include "services/JCBridge.h"

using namespace spin;

namespace {

using Status = JCBridge::RewardVideoStatus;

// Passing false leaves inactive objects out of the visit. The callback returns true to go on and
// false to stop, so the first match ends the search, and null means that no active object has the
// name.
GameObject* findActive(std::string_view name) {
    GameObject* found = nullptr;
    World::visitAll(false, [&](GameObject& g) {
        if (g.name == name) found = &g;
        return found == nullptr;
    });
    return found;
}

// Puts a fresh local ads service under the handler for each test and counts the handler's two
// closed events. The service is owned by AdsService once installed; ads is only a borrowed
// pointer, valid until TearDown installs null.
class AdsTest : public testing::Test {
protected:
    LogCapture log;
    LocalAdsService* ads = nullptr;
    int interstitialsClosed = 0;
    int videosClosed = 0;
    Subscription interstitialListener, videoListener;

    void SetUp() override {
        Log::setQuiet(true);
        Engine::reset();
        auto service = std::make_unique<LocalAdsService>();
        // The pointer has to be taken before the move, which leaves service empty.
        ads = service.get();
        AdsService::install(std::move(service));
        ads->setPresenter(std::make_unique<HouseAdCards>());
        interstitialListener = AdsHandler::OnInterstatialAdClosed.subscribe([this] { ++interstitialsClosed; });
        videoListener = AdsHandler::OnRewardVideoClosed.subscribe([this] { ++videosClosed; });
    }
    void TearDown() override {
        // The listeners write to this fixture, while the events they hang on are static and
        // outlive it. Releasing them first also keeps anything raised during the engine's reset
        // out of the counts.
        interstitialListener.reset();
        videoListener.reset();
        Engine::reset();
        // The service goes after the engine's objects, so no handler is left that could still call
        // it.
        AdsService::install(nullptr);
        Log::setQuiet(false);
    }

    // The ids are set after the component is added, which is early enough because it makes its
    // first requests only once a frame runs.
    AdsHandler* makeHandler(AdsHandler::BannerPos pos = AdsHandler::BannerPos::LowerCenter) {
        auto* h = GameObject::create("AdsHandler")->addComponent<AdsHandler>();
        h->adId = "app";
        h->instertialAdId = "inter";
        h->bannerAdId = "banner";
        h->rewardVideoId = "video";
        h->bannerPos = pos;
        return h;
    }
    // Rounding matters where seconds * 60 is not exact in float: 5.1 seconds must be 306 frames,
    // and a plain cast could drop one.
    static void run(float seconds) { Engine::runFrames(static_cast<int>(std::lround(seconds * 60))); }
    static bool shown(const char* name) { return findActive(name) != nullptr; }
    // A failed ASSERT leaves only this helper, not the test that called it. The check is there so
    // that a missing button is reported instead of being dereferenced.
    static void pressClose() {
        GameObject* close = findActive(HouseAdCards::CLOSE);
        ASSERT_NE(close, nullptr) << "no open card has a close button";
        close->getComponent<Button>()->click();
    }
    // A hidden countdown gives a text that no card shows, so a comparison fails with a readable
    // message.
    static std::string countdown() {
        GameObject* g = findActive(HouseAdCards::COUNTDOWN);
        return g ? g->getComponent<Text>()->text : "<hidden>";
    }
};

TEST_F(AdsTest, TheBannerLoadsAtTheBottomAndTheInterstitialShowsAndCloses) {
    makeHandler();
    run(1.5f);
    EXPECT_EQ(ads->appId(), "app");
    ASSERT_TRUE(shown(HouseAdCards::BANNER));
    EXPECT_EQ(RectTransform::of(*findActive("Strip")).anchorMin().y, 0) << "the strip sits at the bottom";
    EXPECT_EQ(log.count("Onloaded interstitial inter #1"), 1);

    // The second launch further down comes while this card is still up. It must neither open
    // another card nor report the first one as closed.
    JCBridge::LaunchAdInterstitial();
    EXPECT_TRUE(shown(HouseAdCards::INTERSTITIAL));
    run(11); // two retries pass while it is up
    JCBridge::LaunchAdInterstitial();
    EXPECT_TRUE(shown(HouseAdCards::INTERSTITIAL)) << "the card waits for its close button";
    EXPECT_EQ(interstitialsClosed, 0);
    // The count is still 1 after the retries, so a retry leaves an interstitial alone while it is
    // on display.
    EXPECT_EQ(ads->interstitialsCreated(), 1);
    pressClose();
    EXPECT_FALSE(shown(HouseAdCards::INTERSTITIAL));
    EXPECT_EQ(interstitialsClosed, 1);
    EXPECT_EQ(AdsHandler::instance->interstitial, nullptr) << "a shown interstitial is dropped";
    // So far 12.5 seconds have passed. Retries come every 5, so the one at 15 falls within this
    // run and leaves time to load before it ends at 19.
    run(6.5f);
    EXPECT_EQ(ads->interstitialsCreated(), 2) << "the retry loads a fresh one";
    EXPECT_TRUE(AdsHandler::instance->interstitial->isLoaded());
    EXPECT_EQ(ads->bannersCreated(), 1) << "the banner is made once and stays";
}

// Having no banner must not hold up the other two kinds. After 12 seconds both have loaded, and
// each opens one card, which makes the total of 2.
TEST_F(AdsTest, WithoutABannerInterstitialsAndRewardedVideosStillLoadAndShow) {
    makeHandler(AdsHandler::BannerPos::none);
    run(12);
    EXPECT_EQ(ads->bannersCreated(), 0);
    EXPECT_FALSE(shown(HouseAdCards::BANNER));
    JCBridge::LaunchAdInterstitial();
    EXPECT_TRUE(shown(HouseAdCards::INTERSTITIAL));
    pressClose();
    JCBridge::LaunchRewardVideoAd();
    EXPECT_TRUE(shown(HouseAdCards::REWARDED));
    EXPECT_EQ(ads->cardsShown(), 2);
}

// A video's outcome is kept in JCBridge::rewardVideoStatus. Closing early sets dontGiveReward, and
// this stays readable until another video really opens, when it goes back to none.
TEST_F(AdsTest, AVideoClosedEarlyGivesNothingAndTheNextOpeningClearsTheStatus) {
    makeHandler();
    run(1.5f);
    JCBridge::LaunchRewardVideoAd();
    ASSERT_TRUE(shown(HouseAdCards::REWARDED));
    EXPECT_EQ(countdown(), "5");
    run(2);
    // The countdown starts at 5, so 2 seconds of watching leave 3 and the video is closed with
    // time still to run.
    EXPECT_EQ(countdown(), "3");
    pressClose();
    EXPECT_EQ(JCBridge::rewardVideoStatus.get(), Status::dontGiveReward);
    EXPECT_EQ(videosClosed, 1);
    EXPECT_FALSE(shown(HouseAdCards::REWARDED));

    JCBridge::LaunchRewardVideoAd();
    // The total stays at 1 although the banner is up as well, so cardsShown counts only the full
    // cards.
    EXPECT_EQ(ads->cardsShown(), 1) << "a watched video has to load again first";
    // The first part ends at 3.5 seconds, so this run passes the retry at 5 and the new video has
    // loaded by the end.
    run(7);
    EXPECT_TRUE(JCBridge::LaunchRewardVideoAd()) << "a loaded video opens";
    ASSERT_TRUE(shown(HouseAdCards::REWARDED));
    EXPECT_EQ(JCBridge::rewardVideoStatus.get(), Status::none) << "opening the second video resets the outcome";
    // The outcome comes in two steps. Just past the 5 seconds the status is completeWatched, and
    // only closing the card turns it into giveReward, so a screen that pays has to wait for the
    // close.
    run(5.1f);
    EXPECT_EQ(JCBridge::rewardVideoStatus.get(), Status::completeWatched);
    EXPECT_EQ(countdown(), "DONE");
    pressClose();
    EXPECT_EQ(JCBridge::rewardVideoStatus.get(), Status::giveReward);
    EXPECT_EQ(videosClosed, 2);
}

// Without a network an interstitial is created but never loads, so each retry replaces it with
// another. The banner is different: it is created once and kept, though it never shows.
TEST_F(AdsTest, WithNoNetworkEveryRetryMakesANewInterstitialAndAsksForAVideoAndNothingShows) {
    Settings::current().simulateNoNetwork = true;
    makeHandler();
    run(16);
    // Requests at the start and after 5, 10 and 15 seconds.
    EXPECT_EQ(ads->interstitialsCreated(), 4);
    EXPECT_EQ(ads->rewardedLoadRequests(), 4);
    EXPECT_EQ(ads->bannersCreated(), 1);
    EXPECT_FALSE(shown(HouseAdCards::BANNER));
    EXPECT_EQ(log.count("Onloaded"), 0);

    int unavailable = 0;
    // The listener refers to a local counter, so it is released before the test goes on.
    Subscription id = JCBridge::OnRewardVideoUnavailable.subscribe([&] { ++unavailable; });
    JCBridge::LaunchAdInterstitial();
    EXPECT_FALSE(JCBridge::LaunchRewardVideoAd()) << "no video opened";
    EXPECT_EQ(unavailable, 1) << "the asking screen is told so";
    id.reset();
    EXPECT_EQ(ads->cardsShown(), 0);
    // The closed event is raised even though no card appeared, because whoever launched the
    // interstitial waits for it before going on. A video that cannot open is reported through
    // OnRewardVideoUnavailable instead, so videosClosed stays at 0.
    EXPECT_EQ(interstitialsClosed, 1) << "an interstitial that cannot show lets the game go on";
    EXPECT_EQ(videosClosed, 0);
    EXPECT_EQ(JCBridge::rewardVideoStatus.get(), Status::none);
}

// Here there is no interstitial object at all, unlike the case with no network, where one exists
// but is not loaded. Both must end in the closed event, or the caller would wait for ever.
TEST_F(AdsTest, AnInterstitialAskedBeforeAnyWasCreatedReportsClosedAtOnce) {
    AdsHandler* h = makeHandler();
    h->ShowInstertialAd(); // before its first frame: nothing was requested yet
    EXPECT_EQ(interstitialsClosed, 1);
    EXPECT_EQ(ads->cardsShown(), 0);
}

TEST_F(AdsTest, AdsSwitchedOffLeaveOnlyTheRewardedOffer) {
    ASSERT_TRUE(Settings::current().set("adsOff", "true")); // as --set adsOff=true does
    makeHandler();
    run(6);
    EXPECT_EQ(ads->bannersCreated(), 0);
    EXPECT_EQ(ads->interstitialsCreated(), 0);
    // With ads off the launch still reports closed at once, so the game's flow is the same with
    // and without ads.
    JCBridge::LaunchAdInterstitial();
    EXPECT_EQ(interstitialsClosed, 1);
    JCBridge::LaunchRewardVideoAd();
    EXPECT_TRUE(shown(HouseAdCards::REWARDED)) << "a rewarded video stays the player's choice";

    // Switched off while a banner is up: it goes.
    pressClose();
    // The switch is read again while the handler runs: within these 6 seconds a retry comes round
    // and makes the banner that was left out before.
    Settings::current().adsOff = false;
    run(6);
    ASSERT_TRUE(shown(HouseAdCards::BANNER));
    Settings::current().adsOff = true;
    // Six frames are far less than the 5 seconds between retries, so the banner's removal does not
    // wait for the next one.
    run(0.1f);
    EXPECT_FALSE(shown(HouseAdCards::BANNER));
}

TEST_F(AdsTest, ASecondAdComponentRemovesItselfAndTheFirstKeepsServing) {
    AdsHandler* first = makeHandler();
    // The first handler gets a few frames to become the instance before the second one is made.
    run(0.1f);
    makeHandler();
    run(1.5f);
    EXPECT_EQ(AdsHandler::instance.get(), first);
    int handlers = 0;
    // Passing true visits inactive objects too, so a second handler that was only hidden would
    // still be counted.
    World::visitAll(true, [&](GameObject& g) {
        handlers += g.getComponent<AdsHandler>() != nullptr;
        return true;
    });
    EXPECT_EQ(handlers, 1);
    EXPECT_EQ(ads->interstitialsCreated(), 1);
    JCBridge::LaunchAdInterstitial();
    EXPECT_EQ(ads->cardsShown(), 1) << "one listener shows one card";
}

} // namespace
