#pragma once
// One settings record for publisher identifiers, service addresses and
// switches. Compiled-in defaults; each can be overridden by an environment
// variable SPIN_<KEY> (upper case) or on the command line with
// --set key=value, the command line winning.
#include <map>
#include <string>
#include <vector>

namespace spin {

struct Settings {
    // Ads (a local simulated service stands in for the mobile ad network).
    std::string adAppId = "spinrush-local-app";
    std::string adBannerUnit = "spinrush-banner";
    std::string adInterstitialUnit = "spinrush-interstitial";
    std::string adRewardedUnit = "spinrush-rewarded";
    bool simulateNoNetwork = false;
    // Games service (kept locally).
    std::string leaderboardId = "spinrush_best_score";
    std::string achievementPrefix = "spinrush_crown_";
    // Store pages and the promotion server.
    std::string rateUrl = "https://play.google.com/store/apps/details?id=com.spinrush.game";
    // Cross-promotion. The server's root address (the platform's path is
    // added to it); empty, the game sends no promotion request at all.
    std::string promoBaseUrl = "";
    std::string promoAppId = "com.spinrush.game"; // this game's own store id
    std::string promoStoreUrlAndroid = "https://play.google.com/store/apps/details?id=";
    std::string promoStoreUrlIos = "https://apps.apple.com/app/id";
    std::string promoIosDefaultAppId = "1000000001";
    // Desktop choices for ads and the games service: adsOff drops the banner
    // and interstitials (rewarded offers stay, as the player's own choice);
    // gamesSignIn false keeps the player signed out, so every report is refused.
    bool adsOff = false;
    bool gamesSignIn = true;
    // Window behaviour.
    bool pauseOnFocusLoss = true; // a run pauses when the window loses focus
    // Developer: Space swings every enabled hammer once more (off: players would by accident).
    bool hammerSwingOnSpace = false;
    // Fraction of the window's width and height the 3D scene is drawn at (0.25 .. 1).
    float renderScale = 0.35f;

    // The process-wide record.
    static Settings& current();
    // Applies one "key=value"; false (with one log line) for an unknown key or bad value.
    bool set(const std::string& key, const std::string& value);
    // Reads SPIN_<KEY> variables for every known key.
    void applyEnvironment();
    // Names of every key.
    static std::vector<std::string> keys();
};

} // namespace spin
