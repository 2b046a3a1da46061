#include "home/FirstScreenManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <string>

#include "camera/CamController.h"
#include "core/LevelManager.h"
#include "core/NumberText.h"
#include "core/Saturating.h"
#include "core/SceneViewManager.h"
#include "core/ScoreManager.h"
#include "core/SoundManager.h"
#include "core/StoredKeys.h"
#include "home/OffTimeCalculator.h"
#include "home/UpgradeEffects.h"
#include "opponents/CheckPositionManager.h"
#include "opponents/PlayerFacialExpressions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scenes.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "player/MovementController.h"
#include "promo/AppPromoCanvas.h"
#include "services/AdsHandler.h"
#include "services/JCBridge.h"
#include "ui/UIManager.h"

namespace spin {
namespace {

constexpr int playerSelectionSceneIndex = 1;
const Color greyedOut{0.55f, 0.55f, 0.55f, 1};

// The balance lives in the score keeper; without one (a bare home view) the
// stored value is used directly, so that nothing is bought for free or lost.
int balance() {
    if (ScoreManager* score = ScoreManager::instance.get()) return score->TotalEarnings();
    return keys::money.get();
}

void changeBalance(int amount) {
    if (ScoreManager* score = ScoreManager::instance.get()) {
        if (amount >= 0)
            score->creditEarnings(amount);
        else
            score->debitEarnings(-amount);
        return;
    }
    keys::money.set(Saturating::add(keys::money.get(), amount));
    if (FirstScreenManager* home = FirstScreenManager::instance.get()) home->UpdateTotalMoney();
}

void setText(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}

std::string money(long long amount) {
    return numberText::money(amount);
}

// A float in its shortest plain form: 120, 140.5, 1000000.
std::string general(float value) {
    // Fixed format without a precision gives the fewest digits that read back as the same float,
    // with no exponent. Even the largest float, 39 digits long, fits the buffer; the six-decimal
    // fallback covers a failed conversion.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

} // namespace

std::string FirstScreenManager::speedText(float value) {
    return numberText::groupedDecimal(general(value)) + " mph";
}

// Keeps one decimal, so 6 shows as "6.0 Gs", whereas a speed of 120 shows as "120 mph".
std::string FirstScreenManager::boostText(float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(value));
    return std::string(buf) + " Gs";
}

std::string FirstScreenManager::earningText(float value) {
    return "$" + numberText::groupedDecimal(general(value)) + "/hr";
}

// --- Lifecycle -------------------------------------------------------------------

void FirstScreenManager::awake() {
    instance = this;
    topSpeed = boostPower = earningAmount = UpgradeItem{};
    // The close of the video the pop-up opened carries its outcome; the
    // result screens' own poll runs after every update and must not see it first.
    videoClosedListener_ = AdsHandler::OnRewardVideoClosed.subscribe([this] {
        if (awaitingVideo_) OnRewarded();
    });
    listeningForVideo_ = true;
    // The money label follows the balance; only the live home screen answers.
    keep(ScoreManager::moneyChanged.subscribe([this](int) {
        if (instance.get() == this) UpdateTotalMoney();
    }));
}

void FirstScreenManager::start() {
    if (slider) slider->setActive(false);
    startRoutine(showHelpLater());
    loadUpgrades();
    keys::runningScore.set(0);
    UpdateTotalMoney();
    UpdateTopSpeed();
    UpdateBoostPower();
    UpdateEarnings();
    menuScreenActive(0);
    showOfflineEarnings();
    if (PlayerFacialExpressions* faces = PlayerFacialExpressions::instance.get()) {
        if (!playerNameText) playerNameText = faces->playerNameText;
        if (!playerPosText) playerPosText = faces->playerPosText;
    }
    writePlayerName();
    if (LevelManager* level = LevelManager::instance.get()) bossPlatePending_ = level->playingLevelNum % 6 == 0;
}

Routine FirstScreenManager::showHelpLater() {
    co_await waitSeconds(3);
    if (slider) slider->setActive(true);
}

// After every update: the buy buttons follow the balance.
void FirstScreenManager::lateUpdate() {
    // The race set-up numbers the player's plate in its own first-frame
    // step, which may run after this one; on a boss level the home view
    // shows the top second, behind the boss.
    if (bossPlatePending_) {
        bossPlatePending_ = false;
        if (playerPosText) playerPosText->text = "2nd";
    }
    const int money = balance();
    // A card at its bound is greyed like one the player cannot afford.
    auto price = [](const UpgradeKeys& stored, const UpgradeItem& item) {
        return UpgradeEffects::atBound(stored, item.currentValue) ? INT_MAX : item.cost;
    };
    refreshBuyButton(0, buySpeedButton.get(), price(keys::topSpeed, topSpeed), money);
    refreshBuyButton(1, buyBoostButton.get(), price(keys::boostPower, boostPower), money);
    refreshBuyButton(2, buyEarningIncrementButton.get(), price(keys::earningAmount, earningAmount), money);
}

void FirstScreenManager::onDestroy() {
    if (listeningForVideo_) videoClosedListener_.reset();
    listeningForVideo_ = false;
    if (instance.get() == this) instance.reset();
}

// The panel number is an index into menuScreens: 0 for speed, 1 for boost, 2 for earnings. A
// missing or inactive panel leaves its button untouched. A balance equal to the cost is enough: at
// a cost of 300, a balance of 300 enables the button, while 299 greys it and stops clicks.
void FirstScreenManager::refreshBuyButton(int panel, GameObject* button, int cost, int money) {
    if (panel >= static_cast<int>(menuScreens.size())) return;
    Image* screen = menuScreens[static_cast<std::size_t>(panel)].get();
    if (!screen || !screen->gameObject().activeSelf() || !button) return;
    const bool affordable = money >= cost;
    if (Image* image = button->getComponent<Image>()) image->color = affordable ? Color::white() : greyedOut;
    if (Button* b = button->getComponent<Button>()) b->interactable = affordable;
}

// --- Upgrades --------------------------------------------------------------------

void FirstScreenManager::loadUpgrades() {
    // Values are stored as whole numbers; they are read back as such so that a
    // bought level keeps its value across starts.
    topSpeed.level = keys::topSpeed.level.get();
    // A value stored beyond its bound (an older game sold it) reads as the bound, as the race takes it.
    topSpeed.currentValue =
        std::min(static_cast<float>(keys::topSpeed.currentValue.get()), UpgradeEffects::maxTopSpeed);
    topSpeed.cost = keys::topSpeed.cost.get(topSpeedCost);
    topSpeed.incrementValue = keys::topSpeed.increment.get(topSpeedIncrement);

    boostPower.level = keys::boostPower.level.get();
    boostPower.currentValue =
        std::min(static_cast<float>(keys::boostPower.currentValue.get()), UpgradeEffects::maxBoostPower);
    boostPower.cost = keys::boostPower.cost.get(boostPowerCost);
    boostPower.incrementValue = boostPowerIncrement;

    earningAmount.level = keys::earningAmount.level.get();
    earningAmount.currentValue = static_cast<float>(keys::earningAmount.currentValue.get());
    earningAmount.cost = keys::earningAmount.cost.get(earningIncrementCost);
    earningAmount.incrementValue = keys::earningAmount.increment.get(earningAmountIncrement);
}

void FirstScreenManager::UpdateTotalMoney() {
    setText(totalEarnings, money(keys::money.get()));
}

void FirstScreenManager::UpdateTopSpeed() {
    setText(topSpeedLevel, std::to_string(topSpeed.level));
    setText(topSpeedValue, speedText(topSpeed.currentValue));
    setText(SpeedCost, costText(keys::topSpeed, topSpeed));
}

void FirstScreenManager::UpdateBoostPower() {
    setText(boostPowerLevel, std::to_string(boostPower.level));
    setText(boostPowerValue, boostText(boostPower.currentValue));
    setText(boostCost, costText(keys::boostPower, boostPower));
}

void FirstScreenManager::UpdateEarnings() {
    setText(earningIncrementLevel, std::to_string(earningAmount.level));
    setText(earningIncrementValue, earningText(earningAmount.currentValue));
    setText(incrementCost, costText(keys::earningAmount, earningAmount));
    if (offlineRateText) offlineRateText->text = earningText(earningAmount.currentValue) + ", paid for every minute";
}

std::string FirstScreenManager::costText(const UpgradeKeys& stored, const UpgradeItem& item) {
    return UpgradeEffects::atBound(stored, item.currentValue) ? "MAX" : money(item.cost);
}

// Turns on the listed panels together and gives each panel's parent frame the sprite at the same
// index.
void FirstScreenManager::menuScreenActive(int screenNumber) {
    for (std::size_t i = 0; i < menuScreens.size(); ++i) {
        Image* screen = menuScreens[i].get();
        if (!screen) continue;
        screen->gameObject().setActive(true);
        Transform* parent = screen->transform().parent();
        Image* frame = parent ? parent->gameObject().getComponent<Image>() : nullptr;
        // A parent without an Image, or an index past the sprite list, leaves the frame as it is.
        if (frame && i < activeMenuButtons.size()) frame->sprite = activeMenuButtons[i];
    }
}

FirstScreenManager::UpgradeItem FirstScreenManager::BuyUpgrade(UpgradeItem product) {
    changeBalance(-product.cost);
    product.level = Saturating::add(product.level, 1);
    product.currentValue += static_cast<float>(product.incrementValue);
    product.cost = Saturating::add(product.cost, Saturating::mul(100, product.level));
    return product;
}

void FirstScreenManager::storeUpgrade(const UpgradeKeys& stored, const UpgradeItem& item) {
    stored.level.set(item.level);
    stored.currentValue.set(static_cast<int>(item.currentValue));
    stored.cost.set(item.cost);
    stored.unlocked.set(item.unlockPercentage);
}

// A card at its bound sells nothing, whatever calls its button; a bought level
// that would pass the bound stops at it.
bool FirstScreenManager::buyLevel(const UpgradeKeys& stored, UpgradeItem& item) {
    if (UpgradeEffects::atBound(stored, item.currentValue)) return false;
    item = BuyUpgrade(item);
    item.currentValue = std::min(item.currentValue, UpgradeEffects::bound(stored));
    storeUpgrade(stored, item);
    // The top in this scene drives with the new figures from now on.
    if (MovementController* top = MovementController::instance.get()) top->applyUpgrades();
    return true;
}

void FirstScreenManager::buySpeed() {
    if (!buyLevel(keys::topSpeed, topSpeed)) return;
    UpdateTopSpeed();
    if (CamController* cam = CamController::instance.get()) cam->finishEffect();
    SoundManager::PlayEffect("OnCashCollect");
}

void FirstScreenManager::buyBoost() {
    if (!buyLevel(keys::boostPower, boostPower)) return;
    UpdateBoostPower();
    SoundManager::PlayEffect("OnCashCollect");
}

void FirstScreenManager::buyEarningIncrement() {
    if (!buyLevel(keys::earningAmount, earningAmount)) return;
    UpdateEarnings();
    if (CamController* cam = CamController::instance.get()) cam->finishEffect();
    SoundManager::PlayEffect("OnCashCollect");
}

// --- Name, Play, selection -----------------------------------------------------

namespace {
// A missing field or an empty entry gives "You", so the name passed to the store is not empty.
std::string nameInField() {
    UIManager* ui = UIManager::instance.get();
    const std::string name = ui && ui->playerNameField ? ui->playerNameField->text() : std::string();
    return name.empty() ? "You" : name;
}
} // namespace

void FirstScreenManager::writePlayerName() {
    keys::playerName.set(nameInField());
    playerName = keys::playerName.get();
    if (playerNameText) playerNameText->text = playerName;
}

void FirstScreenManager::onPlayClicked() {
    keys::help.set(1);
    if (SceneViewManager* views = SceneViewManager::instance.get()) views->switchToGameplay();
    keys::playerName.set(nameInField());
    // The run about to start already carries the name just chosen.
    playerName = keys::playerName.get();
    if (CheckPositionManager* race = CheckPositionManager::instance.get())
        race->renamePlayer(playerName);
    else if (playerNameText)
        playerNameText->text = playerName;
    AppPromoCanvas::MenuButtonsClicked = true;
    if (AppPromoCanvas* promo = AppPromoCanvas::instance.get()) promo->HideAd();
}

void FirstScreenManager::playerSelectClicked() {
    SoundManager::PlayEffect("button");
    SceneManager::loadScene(playerSelectionSceneIndex);
}

void FirstScreenManager::helpClicked() {
    Log::info("Help Button Clicked");
}

// --- Offline earnings ----------------------------------------------------------

void FirstScreenManager::showOfflineEarnings() {
    OffTimeCalculator* off = OffTimeCalculator::instance.get();
    if (!off || off->isTimeCorrect != 1 || off->offlineMinutes < minOfflineMinutes) return;
    earnedAmt = UpgradeEffects::offlineEarnings(off->offlineMinutes);
    setText(offlineEarningText, money(earnedAmt));
    setText(doubleOfflineEarningText, money(2LL * earnedAmt));
    if (offlinePopUp) offlinePopUp->setActive(true);
}

void FirstScreenManager::closeOfflinePopUp() {
    // Zeroing both the amount and the minutes keeps the same absence from being paid twice, so a
    // caller must credit the money before closing. Dropping awaitingVideo_ makes update ignore a
    // video result that arrives afterwards.
    earnedAmt = 0;
    if (OffTimeCalculator* off = OffTimeCalculator::instance.get()) off->offlineMinutes = 0;
    awaitingVideo_ = false;
    if (offlinePopUp) offlinePopUp->setActive(false);
}

void FirstScreenManager::collectOfflineEarnings() {
    changeBalance(earnedAmt);
    closeOfflinePopUp();
    SoundManager::PlayEffect("button");
}

// Only the outcome of the video this press opens counts: an earlier
// video's result left in the hub is cleared first, and with no video to
// open the pop-up stays as it is (the hub has the player told).
void FirstScreenManager::collectDoubleOfflineEarnings() {
    if (earnedAmt <= 0) return;
    JCBridge::rewardVideoStatus = JCBridge::RewardVideoStatus::none;
    awaitingVideo_ = true;
    if (!JCBridge::LaunchRewardVideoAd()) awaitingVideo_ = false;
}

void FirstScreenManager::OnRewarded() {
    const bool watched = JCBridge::rewardVideoStatus.get() == JCBridge::RewardVideoStatus::giveReward;
    // Taken here, so the result screens do not pay a double of their own for it.
    JCBridge::rewardVideoStatus = JCBridge::RewardVideoStatus::none;
    if (!watched) {
        rejectOfflineEarnings();
        return;
    }
    changeBalance(Saturating::mul(2, earnedAmt));
    closeOfflinePopUp();
}

void FirstScreenManager::rejectOfflineEarnings() {
    closeOfflinePopUp();
}

} // namespace spin
