#pragma once
// The home view: the money balance, the three upgrades bought with money
// (top speed, boost power, earning amount), the offline-earnings pop-up with
// its rewarded double, the display name, and the buttons that start a run or
// open the player selection. What each upgrade gives, and where it stops, is
// UpgradeEffects'; a bought level reaches the race at once.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiTexture.h"

namespace spin {

class GameObject;
struct UpgradeKeys;
class Image;
class Text;
class TextMesh;

class FirstScreenManager : public Component {
public:
    // One upgrade as shown and stored.
    struct UpgradeItem {
        int level = 0;
        float currentValue = 0;
        int incrementValue = 0;
        int unlockPercentage = 0; // nothing sets it; stored as it is
        int cost = 0;             // price of the next level
    };

    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<FirstScreenManager> instance;

    Ref<GameObject> slider;                        // the help hint, shown after 3 s
    std::vector<Ref<Image>> menuScreens;           // 0 top speed, 1 boost power, 2 earning amount, 3 spare
    std::vector<SpriteHandle> activeMenuButtons;   // the frame of each panel's parent
    std::vector<SpriteHandle> inActiveMenuButtons; // not used
    Ref<Text> totalEarnings;                       // the money label

    Ref<Text> topSpeedLevel, topSpeedValue, SpeedCost;
    int topSpeedCost = 10;
    int topSpeedIncrement = 20;
    Ref<GameObject> buySpeedButton;

    Ref<Text> boostPowerLevel, boostPowerValue, boostCost;
    int boostPowerCost = 10;
    int boostPowerIncrement = 10;
    Ref<GameObject> buyBoostButton;

    Ref<Text> earningIncrementLevel, earningIncrementValue, incrementCost;
    int earningIncrementCost = 10;
    int earningAmountIncrement = 50;
    Ref<GameObject> buyEarningIncrementButton;

    Ref<Text> offlineEarningText, doubleOfflineEarningText;
    Ref<Text> offlineRateText; // the pop-up's line naming the rate paid
    Ref<GameObject> offlinePopUp;

    // The player top's name and position plates; the top's own when not set.
    Ref<TextMesh> playerNameText, playerPosText;

    std::string playerName; // the display name as stored
    int earnedAmt = 0;      // offline earnings waiting to be collected

    UpgradeItem topSpeed, boostPower, earningAmount;

    // Fewer minutes away than this pay nothing.
    static constexpr int minOfflineMinutes = 3;

    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

    // Writes "$" followed by the stored keys::money into the money label.
    void UpdateTotalMoney();
    void UpdateTopSpeed();
    void UpdateBoostPower();
    void UpdateEarnings();

    // Shows every panel with its active frame (the number does not matter).
    void menuScreenActive(int screenNumber);
    void firstMenuButton() { menuScreenActive(0); }
    void secondMenuButton() { menuScreenActive(1); }
    void thirdMenuButton() { menuScreenActive(2); }
    void fourthMenuButton() { menuScreenActive(3); }

    void buySpeed();
    void buyBoost();
    void buyEarningIncrement();
    // Pays for one level of `product` and returns it one level up.
    UpgradeItem BuyUpgrade(UpgradeItem product);

    void onPlayClicked();
    void playerSelectClicked();
    void helpClicked();
    void musicSwitchClicked() {}
    void soundSwitchClicked() {}

    void collectOfflineEarnings();
    void collectDoubleOfflineEarnings();
    // After the rewarded video closed: twice the earnings when it was watched.
    void OnRewarded();
    void rejectOfflineEarnings();

    // The value texts, as the upgrade cards show them.
    static std::string speedText(float value);
    static std::string boostText(float value);
    static std::string earningText(float value);

private:
    void loadUpgrades();
    void showOfflineEarnings();
    void writePlayerName();
    void closeOfflinePopUp();
    void refreshBuyButton(int panel, GameObject* button, int cost, int balance);
    void storeUpgrade(const UpgradeKeys& stored, const UpgradeItem& item);
    // The price label, or "MAX" for a card at its bound.
    static std::string costText(const UpgradeKeys& stored, const UpgradeItem& item);
    // Buys one level unless the card is at its bound; false when nothing was bought.
    bool buyLevel(const UpgradeKeys& stored, UpgradeItem& item);
    Routine showHelpLater();

    bool awaitingVideo_ = false; // a video opened for the double and has not closed yet
    Subscription videoClosedListener_;
    bool listeningForVideo_ = false;
    bool bossPlatePending_ = false; // "2nd" goes on the plate after the race set-up has written its own
};

} // namespace spin
