#pragma once
// Every key the game keeps in the stored preferences, in one place: its name,
// the type it is stored as, what a read gives while it is missing, and the
// component that owns it (writes it; others only read). Readers and writers go
// through these; tools/check_stored_keys.sh fails when a key's name is written
// as a literal anywhere else.
//
// A few readers need a missing value other than the usual one (the level a
// scene falls back on, tuning the settings choose); they pass it to get().
#include <string>
#include <string_view>

#include "platform/prefs/Prefs.h"

namespace spin {

// A key stored as an int.
struct IntKey {
    const char* name;
    int fallback;
    const char* owner;

    int get() const { return Prefs::getInt(name, fallback); }
    int get(int missing) const { return Prefs::getInt(name, missing); }
    bool set(int value) const { return Prefs::setInt(name, value); }
    // For hasKey, deleteKey and setInts.
    operator std::string_view() const { return name; }
};

// A key stored as a float.
struct FloatKey {
    const char* name;
    float fallback;
    const char* owner;

    float get() const { return Prefs::getFloat(name, fallback); }
    float get(float missing) const { return Prefs::getFloat(name, missing); }
    bool set(float value) const { return Prefs::setFloat(name, value); }
    operator std::string_view() const { return name; }
};

// A key stored as a string; a missing one reads as "".
struct TextKey {
    const char* name;
    const char* owner;

    std::string get() const { return Prefs::getString(name); }
    bool set(std::string_view value) const { return Prefs::setString(name, value); }
    operator std::string_view() const { return name; }
};

// The keys of one bought upgrade, all beginning with the upgrade's name. Their
// missing values are the settings' starting values, passed by the reader.
struct UpgradeKeys {
    IntKey level;
    IntKey currentValue; // stored as a whole number
    IntKey cost;
    IntKey increment;
    IntKey unlocked; // the unlock percentage; written, not read back
};

namespace keys {

// Level progress.
inline constexpr IntKey currentLevel{"currentLevel", 1, "LevelManager"}; // the level scene to play next
inline constexpr IntKey loopCount{"loopCount", 0, "LevelManager"};       // times the last level was passed
inline constexpr IntKey newLevel{"Newlevel", 0, "LevelManager"};         // 1 once the levels looped round
inline constexpr TextKey levelUnlockStatus{"levelUnlockStatus", "LevelStatusManager"};

// Score and balance.
inline constexpr IntKey runningScore{"runningScore", 0, "ScoreManager"};
inline constexpr IntKey bestScore{"bestScore", 0, "ScoreManager"};
inline constexpr IntKey money{"money", 0, "ScoreManager"};
// Read by the level monitor only; nothing writes it.
inline constexpr IntKey monitorBestScore{"BestScore", 0, "Monitor"};

// 1: the next level scene opens in the home view.
inline constexpr IntKey home{"home", 1, "SceneViewManager"};

// Home screen and upgrades.
inline constexpr IntKey help{"help", 0, "FirstScreenManager"}; // 1 once the name was entered
inline constexpr TextKey playerName{"PlayerName", "FirstScreenManager"};
inline constexpr UpgradeKeys topSpeed{{"topSpeedLevel", 1, "FirstScreenManager"},
                                      {"topSpeedCurrentValue", 120, "FirstScreenManager"},
                                      {"topSpeedCost", 0, "FirstScreenManager"},
                                      {"topSpeedIncrement", 0, "FirstScreenManager"},
                                      {"topSpeedUnlocked", 0, "FirstScreenManager"}};
inline constexpr UpgradeKeys boostPower{{"boostPowerLevel", 1, "FirstScreenManager"},
                                        {"boostPowerCurrentValue", 6, "FirstScreenManager"},
                                        {"boostPowerCost", 0, "FirstScreenManager"},
                                        {"boostPowerIncrement", 0, "FirstScreenManager"},
                                        {"boostPowerUnlocked", 0, "FirstScreenManager"}};
inline constexpr UpgradeKeys earningAmount{{"earningAmountLevel", 1, "FirstScreenManager"},
                                           {"earningAmountCurrentValue", 600, "FirstScreenManager"},
                                           {"earningAmountCost", 0, "FirstScreenManager"},
                                           {"earningAmountIncrement", 0, "FirstScreenManager"},
                                           {"earningAmountUnlocked", 0, "FirstScreenManager"}};
// When the game was last left, field by field (-1: never).
inline constexpr IntKey offTime[6] = {{"offYear", -1, "OffTimeCalculator"},   {"offMonth", -1, "OffTimeCalculator"},
                                      {"offDay", -1, "OffTimeCalculator"},    {"offHour", -1, "OffTimeCalculator"},
                                      {"offMinute", -1, "OffTimeCalculator"}, {"offSecond", -1, "OffTimeCalculator"}};
// The same quit as an instant, and the latest wall time seen while running (UTC seconds, as text).
inline constexpr TextKey offQuitUtc{"offUtc", "OffTimeCalculator"};
inline constexpr TextKey offLatestUtc{"offLatestUtc", "OffTimeCalculator"};

// Interface counters.
inline constexpr IntKey milesCount{"MilesCount", 100, "UIManager"};
inline constexpr IntKey achievementCount{"AchievementCount", 0, "UIManager"};

// Player input.
inline constexpr FloatKey touchpadValue{"TouchpadValue", 3, "TouchpadTweaking"};

// Race.
inline constexpr TextKey opponentNameIndexes{"SelectedOpponentNameIndexes", "OpponentsNameScript"};
inline constexpr TextKey opponentFacialIndexes{"SelectedOpponentFacialIndexes", "OppFacialExprScript"};
// 1 while the first missed opponent's slow motion is still to come.
inline constexpr IntKey firstOppMissed{"FirstOppMissed", 0, "TimeScaleTriggerScript"};

// Roster and streak.
inline constexpr IntKey selectedPlayer{"selectedPlayer", 1, "PlayerPresfManager"}; // counts from 1
inline constexpr IntKey consecutiveDay{"consecutiveDay", 1, "PlayerPresfManager"};
inline constexpr IntKey receivedRewardDayNum{"receivedRewardDayNum", 0, "PlayerPresfManager"};
// The status of top n (counting from 1) is stored under this prefix and n.
inline constexpr const char* playerStatsPrefix = "PlayerStats_";
inline std::string playerStats(int n) {
    return playerStatsPrefix + std::to_string(n);
}

// The lifetime counters of GameStatistics, each read with 0 while missing.
inline constexpr const char* jumpXTimes = "Jump_X_times";
inline constexpr const char* dieXTimes = "Die_X_Times";
inline constexpr const char* fiveLevelsPassed = "Five_Levels_Passed";
inline constexpr const char* hitObstaclesXTimes = "Hit_Obstacles_X_Times";
inline constexpr const char* hitOpponentsXTimes = "Hit_Opponents_X_Times";
inline constexpr const char* perfectLevelsXTimes = "Perfect_Levels_X_Times";
inline constexpr const char* reachX3SpeedXTimes = "Reach_X3_Speed_X_Times";
inline constexpr const char* reachX5SpeedXTimes = "Reach_X5_Speed_X_Times";
inline constexpr const char* reachX7SpeedXTimes = "Reach_X7_Speed_X_Times";
inline constexpr const char* earnMoneyXTimes = "Earn_Money_X_Times";

// Daily reward clock.
inline constexpr TextKey previousDateTime{"PreviousDateTime", "TimeManager"};
// The same start of the streak as an instant (UTC seconds, as text).
inline constexpr TextKey previousDateTimeUtc{"PreviousDateTimeUtc", "TimeManager"};

// Promotion.
inline constexpr IntKey isNewAppIdRegistered{"IsNewAppIDRegistered", 0, "AppPromoButton"};
inline constexpr IntKey isDeviceRegistered{"IsDeviceRegistered", 0, "AppPromoButton"};
inline constexpr TextKey appIdPlayerPrefs{"AppIDPlayerPrefs", "AppPromoButton"}; // written, never read
inline constexpr TextKey promoSavedStoreUrl{"PromoSavedStoreURL", "AppPromoButton"};
inline constexpr TextKey deviceId{"DeviceUniqueIdentifier", "DeviceId"};

// Player options (the settings panel).
inline constexpr FloatKey musicVolume{"musicVolume", 1, "PlayerOptions"};
inline constexpr FloatKey soundVolume{"soundVolume", 1, "PlayerOptions"};
inline constexpr IntKey mute{"mute", 0, "PlayerOptions"};
inline constexpr IntKey fullscreen{"fullscreen", 0, "PlayerOptions"};
inline constexpr IntKey vsync{"vsync", 1, "PlayerOptions"};
inline constexpr IntKey frameRateCap{"frameRateCap", 0, "PlayerOptions"};
inline constexpr FloatKey renderScale{"renderScale", 0, "PlayerOptions"}; // 0: the game's own choice
inline constexpr IntKey reducedShake{"reducedShake", 0, "PlayerOptions"};
// Missing: the --set value, passed by the reader.
inline constexpr IntKey pauseOnFocusLoss{"pauseOnFocusLoss", 1, "PlayerOptions"};
inline constexpr IntKey rumble{"rumble", 1, "PlayerOptions"};
inline constexpr IntKey adsOff{"adsOff", 0, "PlayerOptions"};
inline constexpr TextKey keyBindings{"keyBindings", "PlayerOptions"};
// 0 standard, 1 red-green safe, 2 blue-yellow safe.
inline constexpr IntKey palette{"colourPalette", 0, "ColourPalette"};

} // namespace keys

} // namespace spin
