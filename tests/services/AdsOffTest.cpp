// "Ads OFF" chosen on the settings screen reaches the ad component: the
// banner goes at once and no interstitial shows, in this run and after a
// restart on the same data folder, while the rewarded x2 stays on offer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "content/interface/HouseAdCards.h"
#include "content/interface/LevelInterface.h"
#include "content/interface/SettingsScreen.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/services/LocalAdsService.h"
#include "platform/ui/Text.h"
#include "services/AdsHandler.h"
#include "services/JCBridge.h"
#include "testing/GameHarness.h"
#include "ui/PlayerOptions.h"
#include "ui/SettingsPanel.h"

using namespace spin;

namespace {

bool shown(GameHarness& game, const char* name) {
    GameObject* g = game.find(name);
    return g && g->activeInHierarchy();
}

// An interstitial asked for (as Collect does) and a rewarded video asked for
// (as x2 does): what each put on screen. The video is closed again.
struct Asked {
    bool interstitial;
    bool video;
};
Asked askForBoth(GameHarness& game) {
    JCBridge::LaunchAdInterstitial();
    game.step(1);
    Asked out{shown(game, HouseAdCards::INTERSTITIAL), false};
    if (out.interstitial) game.click(HouseAdCards::CLOSE);
    out.video = JCBridge::LaunchRewardVideoAd();
    game.step(1);
    out.video = out.video && shown(game, HouseAdCards::REWARDED);
    if (out.video) game.click(HouseAdCards::CLOSE);
    return out;
}

} // namespace

TEST(AdsOff, TheSettingsChoiceDropsBannerAndInterstitialsNowAndAfterARestart) {
    Settings::current().adsOff = false; // no --set: only the player's choice decides
    HarnessOptions options;
    options.dataDir = testing::TempDir() + "ads-off-" + std::to_string(getpid());
    {
        GameHarness game(options);
        keys::receivedRewardDayNum.set(1); // the daily panel stays away
        PlayerOptions::load();
        ASSERT_TRUE(game.startGame());
        game.runSeconds(2);
        ASSERT_TRUE(shown(game, HouseAdCards::BANNER)) << "ads on: the banner is up";
        const Asked before = askForBoth(game);
        EXPECT_TRUE(before.interstitial);
        EXPECT_TRUE(before.video);

        ASSERT_TRUE(game.click(buttons::SETTINGS));
        game.step(2);
        ASSERT_TRUE(game.click("Settings.Ads"));
        game.step(1);
        EXPECT_EQ(SettingsPanel::instance->adsText->text, "OFF");
        ASSERT_TRUE(game.click(buttons::SETTINGS_DONE));
        game.step(1);
        EXPECT_FALSE(shown(game, HouseAdCards::BANNER)) << "the banner goes at once";
        game.runSeconds(7); // past a retry of every ad kind
        EXPECT_FALSE(shown(game, HouseAdCards::BANNER));
        const Asked after = askForBoth(game);
        EXPECT_FALSE(after.interstitial);
        EXPECT_TRUE(after.video) << "the rewarded x2 stays";
    }
    // A new process on the same data folder: the binary loads the choices at start.
    GameHarness game(options);
    PlayerOptions::load();
    ASSERT_TRUE(game.startGame());
    game.runSeconds(7);
    EXPECT_FALSE(shown(game, HouseAdCards::BANNER));
    ASSERT_NE(LocalAdsService::active(), nullptr);
    EXPECT_EQ(LocalAdsService::active()->bannersCreated(), 0);
    EXPECT_EQ(LocalAdsService::active()->interstitialsCreated(), 0);
    const Asked restarted = askForBoth(game);
    EXPECT_FALSE(restarted.interstitial);
    EXPECT_TRUE(restarted.video);
}
