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
    std::string rateUrl = "https://example.com/spinrush";
    std::string promoBaseUrl = "http://127.0.0.1:8765/";
    std::string promoPictureBaseUrl = "http://127.0.0.1:8765/pictures/";
    // Window behaviour.
    bool pauseOnFocusLoss = false;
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
