/*
 * Drives a level scene's interface from three sides: model events subscribed in awake(), per-frame
 * work in update() and lateUpdate(), and button handlers that pay out a run's money or load a
 * scene. The shared `instance` is set in awake() and cleared in onDestroy(), and the model event
 * handlers act only while it points to this object. A run's money moves from the score manager's
 * finalScore to its earnings through a collect button or the rewarded double, and `collecting`
 * lets a single payout through. Crown progress is read from stored keys in start() and written
 * back when the level-complete screen opens.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "boss/BossFight.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/LevelManager.h"
#include "core/NumberText.h"
#include "core/Saturating.h"
#include "core/SceneViewManager.h"
#include "core/ScoreManager.h"
#include "core/SelectedPlayerInitializer.h"
#include "core/SoundManager.h"
#include "core/StoredKeys.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/MovementController.h"
#include "promo/AppPromoCanvas.h"
#include "roster/GameStatistics.h"
#include "services/Achievement.h"
#include "services/AdsHandler.h"
#include "services/JCBridge.h"
#include "ui/UIFadeOut.h"

namespace spin {

namespace {

struct Crown {
    const char* name;
    const char* boss;
    const char* upper;     // crown name in capitals
    const char* bossUpper; // boss name in capitals
};

// The row number is the stored crown index, so reordering rows changes which crown a returning
// player is working toward. A missing row would leave null names, which the string building below
// can't take.
constexpr Crown crowns[UIManager::CROWN_COUNT] = {
    {"Bronze Crown", "Warney", "BRONZE CROWN", "WARNEY"},   {"Silver Crown", "Bilbo", "SILVER CROWN", "BILBO"},
    {"Gold Crown", "Yoda", "GOLD CROWN", "YODA"},           {"Platinum Crown", "Waldo", "PLATINUM CROWN", "WALDO"},
    {"Diamond Crown", "Barney", "DIAMOND CROWN", "BARNEY"}, {"Emerald Crown", "Banshey", "EMERALD CROWN", "BANSHEY"},
};

// A crown index from stored data; a damaged value falls back to the first crown.
int crownIndex(int index) {
    // Valid indexes are 0 to 5. A stored 6 or -1 is logged and becomes 0, so callers can index the
    // table without a check of their own.
    if (index >= 0 && index < UIManager::CROWN_COUNT) return index;
    Log::info("crown index " + std::to_string(index) + " is out of range; using 0");
    return 0;
}

void setActive(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->setActive(on);
}

// Writes prefix + value into a text, touching the string only when it changed,
// so that the per-frame result texts allocate nothing in steady state.
void setNumberText(const Ref<Text>& text, std::string_view prefix, long long value) {
    if (!text) return;
    char buf[48];
    const std::string_view s = numberText::format(buf, sizeof buf, prefix, value);
    if (text->text != s) text->text.assign(s);
}

// "BEST : " + the best score in its shortest decimal form (120, 12.5).
void setBestText(const Ref<Text>& text, float best) {
    if (!text) return;
    char buf[48];
    constexpr std::string_view prefix = "BEST : ";
    // copy() writes the 7 prefix characters without a terminator and returns 7, which is where the
    // number begins.
    const std::size_t n = prefix.copy(buf, sizeof buf);
    // Without a precision, to_chars gives the shortest digits that read back as the same float,
    // whatever the locale. If it fails, the label shows the prefix alone.
    auto [end, ec] = std::to_chars(buf + n, buf + sizeof buf, best);
    const std::string_view s(buf, ec == std::errc() ? static_cast<std::size_t>(end - buf) : n);
    if (text->text != s) text->text.assign(s);
}

// Linear blend of each channel: t = 0 gives `from`, t = 1 gives `to`. Fed its own last result
// every frame, it closes a fixed share of the remaining gap, so at 0.05 about 36% of the gap is
// left after 20 frames, and the pace follows the frame rate.
Color easeToward(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

} // namespace

// --- Crown tables --------------------------------------------------------------

const char* UIManager::crownName(int index) {
    return crowns[crownIndex(index)].name;
}

// Starts with a space because the caller puts the number in front: 40 miles and index 1 read "YOU
// ARE 40 MILES AWAY FROM SILVER CROWN FROM BILBO SPINNER".
std::string UIManager::progressSuffix(int index) {
    const Crown& c = crowns[crownIndex(index)];
    return std::string(" MILES AWAY FROM ") + c.upper + " FROM " + c.bossUpper + " SPINNER";
}

std::array<std::string, 2> UIManager::awardLines(int index) {
    const Crown& c = crowns[crownIndex(index)];
    return {std::string("YOU ACHIEVED ") + c.upper, std::string("FROM ") + c.bossUpper + " SPINNER"};
}

// Index 0 gives "Reach Warney, Dash him for " and "Bronze Crown", one sentence split over two text
// objects.
InstructionLines UIManager::GetInstructionTextAt(int index) const {
    const Crown& c = crowns[crownIndex(index)];
    return {std::string("Reach ") + c.boss + ", Dash him for ", c.name};
}

SpriteHandle UIManager::getDragonImgAt(int index) const {
    // The portrait list can have any length, so it has its own range check. Null here means "keep
    // the picture already shown" to CheckCrownStats().
    if (index < 0 || index >= static_cast<int>(DragonImg.size())) return nullptr;
    return DragonImg[static_cast<std::size_t>(index)];
}

std::string UIManager::FirstLetterUpperCase(const std::string& name) {
    if (name.empty()) return name;
    std::string out = name;
    // Only a to z is changed, so "bilbo" becomes "Bilbo", while a name that starts with a digit or
    // an accented letter comes back as it was.
    if (out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

// --- Lifecycle -----------------------------------------------------------------

void UIManager::awake() {
    // The handlers subscribed below compare themselves with this, so the awake() of a later
    // interface silences an earlier one.
    instance = this;
    const std::string name = keys::playerName.get();
    // The name "You" is treated like an empty one: the field keeps what it already shows.
    if (!name.empty() && name != "You" && playerNameField) playerNameField->setText(name);
    listenToTheRun();
}

// The score, the streak, the run's end and the scene's view, as their models
// announce them. Only the live interface answers.
void UIManager::listenToTheRun() {
    // Tested when an event fires, not when it is subscribed, because `instance` can change in
    // between.
    auto live = [this] { return instance.get() == this; };
    keep(ScoreManager::pointsEarned.subscribe([this, live](int p) {
        if (live()) showBonus(p);
    }));
    keep(GameManager::streakLengthSet.subscribe([this, live](int hits) {
        if (live()) HitsToIncrementMul(hits);
    }));
    keep(GameManager::streakGrew.subscribe([this, live] {
        if (live()) fillMultiplierBar();
    }));
    keep(GameManager::multiplierRaised.subscribe([this, live] {
        if (live()) resetFillBar();
    }));
    keep(GameManager::multiplierReset.subscribe([this, live] {
        if (!live()) return;
        if (multiplierFillBar) multiplierFillBar->setFillAmount(0.1f);
        // Lowering the flags lets the next streak count x3, x5 and x7 in the statistics again.
        x3Flag = x5Flag = x7Flag = false;
    }));
    keep(GameManager::runScoreFinal.subscribe([this, live] {
        if (live()) UpdateScoreText();
    }));
    keep(GameManager::gameOverShown.subscribe([this, live] {
        if (live()) GameOverUI();
    }));
    keep(GameManager::levelCompleted.subscribe([this, live] {
        if (live()) LevelCompleteUI();
    }));
    keep(SceneViewManager::viewShown.subscribe([this, live](SceneViewManager::View view) {
        if (!live()) return;
        if (view == SceneViewManager::View::Home)
            mainScreenUI();
        else
            gameScreenUI();
    }));
}

void UIManager::start() {
    makeBonusText();
    UpdateScoreText();
    setVideoButtons(false);

    rewardClosedListener_ = AdsHandler::OnRewardVideoClosed.subscribe([this] { OnRewarded(); });
    rewardSubscribed_ = true;

    // A camera assigned beforehand wins; the tag search is only the fallback.
    if (!sceneCam)
        if (GameObject* cam = GameObject::findWithTag("MainCamera")) sceneCam = &cam->transform();
    // Looks at the camera's direct children only. If several carry the tag the last one is used,
    // and if none does, a blast assigned beforehand stays.
    if (sceneCam)
        for (Transform* child : sceneCam->children())
            if (child->gameObject().compareTag("multiplierBlast")) mulIncrementBlast = &child->gameObject();
    setActive(mulIncrementBlast, false);

    if (FlyingTimeText) {
        flyingTextAnimator_ = FlyingTimeText->gameObject().getComponent<Animator>();
        flyingTextOutline_ = FlyingTimeText->gameObject().getComponent<Outline>();
    }
    // Stays off until styleMultiplierText() sees a multiplier of 2 or more.
    if (flyingTextAnimator_) flyingTextAnimator_->setEnabled(false);
    if (multiplierFillBar) multiplierFillBar->setFillAmount(0.1f);
    x3Flag = x5Flag = x7Flag = collecting = false;

    milesCount = keys::milesCount.get();
    achievementCount = keys::achievementCount.get();

    setActive(BossDamageBarObj, false);
    if (!isBossLevel()) {
        for (auto& t : DragonInstructionText)
            if (t) t->gameObject().setActive(false);
    } else {
        // The raw stored count can be passed, since the lookup turns an out-of-range value into
        // crown 0.
        const InstructionLines lines = GetInstructionTextAt(achievementCount);
        if (DragonInstructionText[0]) {
            DragonInstructionText[0]->text = lines.target;
            DragonInstructionText[0]->gameObject().setActive(true);
        }
        if (DragonInstructionText[1]) {
            DragonInstructionText[1]->text = lines.crown;
            DragonInstructionText[1]->gameObject().setActive(true);
        }
    }
    setActive(RankPalletsObj, false);
}

void UIManager::update() {
    // The boss's death flag is lowered again before the result screen: keep it.
    if (BossFight::bossDiedFlag) bossBeaten_ = true;
    // The boss flag above is read in any state, but the player and score are followed only once
    // the run has started.
    if (!GlobalValues::gameStarted) return;
    if (MovementController* player = MovementController::instance.get()) inAirTime = player->airTime;
    ScoreManager* score = ScoreManager::instance.get();
    if (!score) return;
    setNumberText(FlyingTimeText, "x", score->multiplier);
    refreshResultTexts();
}

void UIManager::lateUpdate() {
    if (GlobalValues::gameStarted) styleMultiplierText();
    // Outside the gameStarted test, so a granted reward is noticed whatever state the run is in;
    // the poll's own checks decide whether it pays.
    pollRewardedDouble();
}

void UIManager::onDestroy() {
    if (rewardSubscribed_) rewardClosedListener_.reset();
    rewardSubscribed_ = false;
    // Another interface may already have put itself here in its awake(). Clearing without the
    // comparison would cut that one off from its events.
    if (instance.get() == this) instance.reset();
}

// True for levels 6, 12, 18 and so on. Level 0 also passes the test, and without a level manager
// the answer is no.
bool UIManager::isBossLevel() const {
    const LevelManager* level = LevelManager::instance.get();
    return level && level->playingLevelNum % 6 == 0;
}

// --- Per-frame texts -----------------------------------------------------------

void UIManager::refreshResultTexts() {
    // Used without a null test because update(), the caller, has just made it.
    ScoreManager* score = ScoreManager::instance.get();
    setNumberText(finalScore, "$", score->finalScore);
    setNumberText(lcEarnedMoney, "$", score->finalScore);
    setNumberText(finalScoreDouble, "$", score->doubleScore);
    setNumberText(lcEarnedMoney2, "$", score->doubleScore);
    setNumberText(totalMoney, "$", score->totalEarnings);
    setNumberText(lcTotalMoney, "$", score->totalEarnings);
    setBestText(bestScore, ScoreManager::getBestScore());
}

// Picks the look by multiplier: up to 2 white, 3 easing to yellow, 4 orange at once, 5 and above
// easing to red with a gold outline. The easing starts from the colour left by the last frame, so
// the text itself holds the state of the blend.
void UIManager::styleMultiplierText() {
    const ScoreManager* score = ScoreManager::instance.get();
    if (!score || !FlyingTimeText) return;
    const int m = score->multiplier;
    Text& text = *FlyingTimeText;
    const Color deepRed = Color::rgb255(154, 2, 5, 180);
    const Color shade = Color::rgb255(0, 0, 0, 180);
    const Color gold = Color::rgb255(245, 200, 50, 180);
    Color outline = deepRed;
    if (m <= 2) {
        text.color = Color::white();
    } else if (m == 3) {
        text.color = easeToward(text.color, Color::yellow(), 0.05f);
        outline = shade;
        // This runs every frame. The flag makes the statistic rise once per streak instead of once
        // per frame.
        if (!x3Flag) {
            GameStatistics::Reach_X3_Speed_X_Times += 1;
            x3Flag = true;
        }
    } else if (m == 4) {
        text.color = Color::rgb255(255, 100, 0, 255);
        outline = shade;
    } else {
        text.color = easeToward(text.color, Color::red(), 0.05f);
        outline = gold;
        // Only exactly 5 and exactly 7 are counted; 6 or 8 gets the red look and nothing else.
        if (m == 5 && !x5Flag) {
            GameStatistics::Reach_X5_Speed_X_Times += 1;
            x5Flag = true;
        } else if (m == 7 && !x7Flag) {
            GameStatistics::Reach_X7_Speed_X_Times += 1;
            x7Flag = true;
        }
    }
    if (flyingTextOutline_) flyingTextOutline_->effectColor = outline;
    if (flyingTextAnimator_ && flyingTextAnimator_->enabled() != (m >= 2)) flyingTextAnimator_->setEnabled(m >= 2);
}

// Pays the doubled money once the video's status says the reward is due. While the home canvas is
// showing, the status is left untouched for the home view's own offer.
void UIManager::pollRewardedDouble() {
    if (JCBridge::rewardVideoStatus.get() != JCBridge::RewardVideoStatus::giveReward) return;
    // A video watched from the home view pays the home view's offer, not a run's.
    if (mainScreenCanvas && mainScreenCanvas->activeSelf()) return;
    // Lowered before the `collecting` test, so a reward that arrives after the money was collected
    // is used up instead of being met again on every later frame.
    JCBridge::rewardVideoStatus = JCBridge::RewardVideoStatus::none;
    if (collecting) return;
    collecting = true;
    Time::timeScale = 1;
    if (ScoreManager* score = ScoreManager::instance.get()) {
        countMoneyEarned(score->finalScore);
        // A run of 150 credits 300. finalScore has to be read here and in the count above before
        // it is zeroed below.
        score->creditEarnings(Saturating::mul(2, score->finalScore));
        score->finalScore = 0;
    }
    keys::home.set(1);
    if (isContinue)
        nextLevelButtonClicked();
    else
        SceneManager::loadScene(SceneManager::activeSceneName());
}

// --- Score, floating points, multiplier bar --------------------------------------

void UIManager::UpdateScoreText() {
    setNumberText(scoreText, "$", ScoreManager::getScore());
}

namespace {
constexpr float rightSideDrop = 280; // canvas units from the left-side place down to below the rank board
} // namespace

// Makes the one floating text and records its look as built. showBonus() needs that record because
// the fade alters the colours and the right-hand placement alters the anchors, pivot and position.
// Without a template or a parent there is no text, and showBonus() does nothing.
void UIManager::makeBonusText() {
    if (!bonusTemplate || !gameplayUI) return;
    GameObject* bonus = instantiate(bonusTemplate, &gameplayUI->transform(), false);
    if (!bonus) return;
    bonus->setActive(false);
    bonusText_ = bonus;
    // By default the fade destroys its object when done, which would leave nothing to show for the
    // second bonus.
    if (auto* fade = bonus->getComponent<UIFadeOut>()) fade->hideWhenGone = true;
    if (auto* rect = bonus->getComponent<RectTransform>()) {
        bonusLook_.anchorMin = rect->anchorMin();
        bonusLook_.anchorMax = rect->anchorMax();
        bonusLook_.pivot = rect->pivot();
        bonusLook_.position = rect->anchoredPosition();
    }
    if (Text* t = bonus->getComponent<Text>()) {
        bonusLook_.alignment = t->alignment;
        bonusLook_.color = t->color;
    }
    if (auto* o = bonus->getComponent<Outline>()) bonusLook_.outline = o->effectColor;
}

void UIManager::showBonus(int points) {
    GameObject* bonus = bonusText_.get();
    if (!bonus) return;
    // One text at a time in its place: a new bonus starts the text over.
    bonus->setActive(false);
    Text* t = bonus->getComponent<Text>();
    if (t) {
        t->text = numberText::money(points);
        t->alignment = bonusLook_.alignment;
        t->color = bonusLook_.color;
    }
    if (auto* o = bonus->getComponent<Outline>()) o->effectColor = bonusLook_.outline;
    auto* rect = bonus->getComponent<RectTransform>();
    if (rect) {
        // The last bonus may have left the text mirrored. Without this reset, the mirroring below
        // would start from the right side and bring it back to the left.
        rect->setAnchors(bonusLook_.anchorMin, bonusLook_.anchorMax);
        rect->setPivot(bonusLook_.pivot);
        rect->setAnchoredPosition(bonusLook_.position);
    }
    // The text stands on the side of the screen away from the top, so that it
    // never covers the top's name plate when the top runs along that edge; on
    // the right it keeps below the rank board.
    const MovementController* top = MovementController::instance.get();
    if (top && rect && top->transform().position().x < 0) {
        // Read before the anchors change, so that the offset mirrored below is the left-side one.
        const Vec2 at = rect->anchoredPosition();
        // Mirrors the place across the screen: x becomes 1 - x for anchors and pivot, and the
        // offset changes sign. A point anchor at 0.1 with offset 40 becomes 0.9 with offset -40,
        // the same distance from the opposite edge.
        rect->setAnchors({1 - rect->anchorMin().x, rect->anchorMin().y},
                         {1 - rect->anchorMax().x, rect->anchorMax().y});
        rect->setPivot({1 - rect->pivot().x, rect->pivot().y});
        rect->setAnchoredPosition({-at.x, at.y - rightSideDrop});
        if (t) t->alignment = TextAnchor::MiddleRight;
    }
    bonus->setActive(true);
    startRoutine(bonusTimeUp());
}

// Runs beside the fade and is started by each bonus. The player is looked up after the wait, since
// it may have gone in the meantime.
Routine UIManager::bonusTimeUp() {
    co_await waitSeconds(1.8);
    // The text has faded and hidden itself by now; the top may be paid again.
    if (MovementController* player = MovementController::instance.get()) player->pointsGiven = false;
}

void UIManager::fillMultiplierBar() {
    // A streak length of 0 would divide by zero below, so the bar then stays as it is.
    if (!multiplierFillBar || hitsToIncrementMul == 0) return;
    // Each collect adds an equal step on top of the 0.1 base: with a streak length of 5 the bar
    // goes 0.1, 0.3, 0.5.
    multiplierFillBar->setFillAmount(multiplierFillBar->fillAmount() + 1.0f / static_cast<float>(hitsToIncrementMul));
}

// Shows the blast at once but leaves the bar alone; delayReset() empties the bar and hides the
// blast together a second later.
void UIManager::resetFillBar() {
    if (mulIncrementBlast)
        mulIncrementBlast->setActive(true);
    else
        Log::info("multiplier blast effect is missing");
    startRoutine(delayReset());
}

Routine UIManager::delayReset() {
    co_await waitSeconds(1);
    if (multiplierFillBar) multiplierFillBar->setFillAmount(0.1f);
    setActive(mulIncrementBlast, false);
}

Routine UIManager::copSoundEffect() {
    co_await waitSeconds(2);
}

Routine UIManager::delayHomeLaunch() {
    co_await waitSeconds(0.2);
}

void UIManager::showAirTime(bool) {}

// --- Views and screens -----------------------------------------------------------

void UIManager::mainScreenUI() {
    setActive(gamePlayCanvas, false);
    setActive(mainScreenCanvas, true);
}

void UIManager::gameScreenUI() {
    setActive(mainScreenCanvas, false);
    setActive(gamePlayCanvas, true);
}

void UIManager::GameOverUI() {
    CheckVideoStats();
    setActive(gameplayUI, false);
    setActive(gameOverScreen, true);
    showPromotion(PromoSpot::Lost);
}

void UIManager::LevelCompleteUI() {
    setActive(gameplayUI, false);
    setActive(levelCompleteScreen, true);
    // Written once here because refreshResultTexts() doesn't cover this label, so it keeps the
    // run's amount even after finalScore is zeroed by a payout.
    setNumberText(runningScore, "$", ScoreManager::instance ? ScoreManager::instance->finalScore : 0);
    CheckCrownStats();
    CheckVideoStats();
    showPromotion(PromoSpot::Won);
}

// A run that earned nothing has nothing to double: no video is offered for it.
void UIManager::CheckVideoStats() {
    const ScoreManager* score = ScoreManager::instance.get();
    setVideoButtons(score && score->finalScore > 0);
}

void UIManager::setVideoButtons(bool on) {
    for (auto& b : videoButtons)
        if (b) b->gameObject().setActive(on);
}

// More than a display: each call takes 20 miles off the stored progress and may award a crown, so
// it must run once per completed level.
void UIManager::CheckCrownStats() {
    const int index = crownIndex(achievementCount);
    // From 100, five completed levels give 80, 60, 40, 20 and 0, and the boss level comes sixth. A
    // stored 10 ends at 0, not -10.
    milesCount = std::max(0, Saturating::add(milesCount, -20)); // never below the crown itself
    keys::milesCount.set(milesCount);
    setActive(DragonImgObj, true);
    for (auto& t : DragonInstructionText)
        if (t) t->gameObject().setActive(false);

    // Finishing a boss level while the boss lives counts as an ordinary level: progress text, no
    // crown. bossBeaten_ is the copy of the death flag latched in update().
    if (!isBossLevel() || !bossBeaten_) {
        Log::info("achievment " + std::to_string(index));
        if (milesText) milesText->text = "YOU ARE " + std::to_string(milesCount) + progressSuffix(index);
    } else {
        if (milesText) {
            RectTransform::of(milesText->gameObject()).setAnchoredPosition({145, 45});
            milesText->fontSize = 30;
        }
        if (achievementText) achievementText->fontSize = 33;
        const auto lines = awardLines(index);
        if (milesText) milesText->text = lines[0];
        if (achievementText) achievementText->text = lines[1];
        // Moves on to the next crown and starts over after the last: index 5 gives (5 + 1) % 6 =
        // 0. Only the stored key changes, so this screen goes on showing the crown just won.
        keys::achievementCount.set((index + 1) % CROWN_COUNT);
        // Achievement ids are matched to crowns by position; a list shorter than the crown table
        // reports nothing for the later crowns.
        if (Achievement* ach = Achievement::instance.get())
            if (index < static_cast<int>(ach->acheivementsID.size()))
                ach->ReportProgress(ach->acheivementsID[static_cast<std::size_t>(index)], 100);
        // Replaces the reduced value stored earlier in this method, so the next crown starts from
        // the full 100 miles.
        keys::milesCount.set(100);
    }
    // `index` was taken before the award, so the portrait is the boss just met and not the next
    // one.
    if (DragonImgObj)
        if (Image* portrait = DragonImgObj->getComponent<Image>())
            if (SpriteHandle sprite = getDragonImgAt(index)) portrait->sprite = sprite;
}

// --- Buttons ---------------------------------------------------------------------

void UIManager::pauseGame() {
    // A finished or dead run can't be paused, which keeps the pause screen and the stopped clock
    // away from the results. With no player at all, the pause goes ahead.
    if (const MovementController* player = MovementController::instance.get())
        if (player->isLevelComplete || player->isDead) return;
    SoundManager::StopMusic("BgMusic");
    setActive(gameplayUI, false);
    setActive(pauseScreen, true);
    GlobalValues::isPaused = true;
    Time::timeScale = 0;
    clickSound();
    showPromotion(PromoSpot::Pause);
}

void UIManager::continueAfterPause() {
    hidePromotion();
    SoundManager::PlayMusic("BgMusic");
    setActive(pauseScreen, false);
    setActive(gameplayUI, true);
    GlobalValues::isPaused = false;
    Time::timeScale = 1;
    clickSound();
}

void UIManager::homeButtonPressed() {
    GlobalValues::isPaused = false;
    // This can be reached from the pause screen, where the scale is 0. It is a global value, so it
    // is put back before the scene is loaded.
    Time::timeScale = 1;
    hidePromotion();
    keys::home.set(1);
    clickSound();
    loadCurrentLevel();
    if (AppPromoCanvas::instance) showPromotion(PromoSpot::MainScreen);
}

void UIManager::restartButtonClicked() {
    hidePromotion();
    GlobalValues::isPaused = false;
    // Home and Restart load the same level scene; this stored key, 0 here and 1 there, tells them
    // apart after the load.
    keys::home.set(0);
    SelectedPlayerInitializer::restartFlag = true;
    clickSound();
    loadCurrentLevel();
}

// The next level opens in the home view, whichever button led here.
void UIManager::nextLevelButtonClicked() {
    hidePromotion();
    keys::home.set(1);
    clickSound();
    // Without a level manager the scene stays as it is and the button only clicks.
    if (LevelManager* level = LevelManager::instance.get()) level->advanceToNextLevel();
}

void UIManager::collectMoneyAndReturn() {
    hidePromotion();
    // Stops a second press, or a press after the rewarded double, from crediting the run's money
    // again.
    if (collecting) return;
    collecting = true;
    JCBridge::LaunchAdInterstitial();
    Time::timeScale = 1;
    if (ScoreManager* score = ScoreManager::instance.get()) {
        countMoneyEarned(score->finalScore);
        score->creditEarnings(score->finalScore);
        score->finalScore = 0;
    }
    homeButtonPressed();
}

void UIManager::collectMoneyAndContinue() {
    hidePromotion();
    if (collecting) return;
    collecting = true;
    Time::timeScale = 1;
    ScoreManager* score = ScoreManager::instance.get();
    if (score) {
        // Both calls read finalScore, so it is zeroed only after them.
        countMoneyEarned(score->finalScore);
        score->creditEarnings(score->finalScore);
    }
    JCBridge::LaunchAdInterstitial();
    if (score) score->finalScore = 0;
    keys::home.set(1);
    nextLevelButtonClicked();
    // Sits behind the `collecting` test, so repeated presses on one result screen add one at most.
    GameStatistics::Perfect_Levels_X_Times += 1;
}

// Only asks for the video. The money follows in pollRewardedDouble() once the reward is granted;
// until then `collecting` stays false and the plain collect buttons still work.
void UIManager::collectDoubleAndRestart() {
    hidePromotion();
    isContinue = false;
    JCBridge::LaunchRewardVideoAd();
}

void UIManager::collectDoubleAndContinue() {
    hidePromotion();
    // isContinue is set before this call because the poll reads it to choose between the next
    // level and a reload.
    isContinue = true;
    JCBridge::LaunchRewardVideoAd();
}

// --- Helpers ---------------------------------------------------------------------

void UIManager::clickSound() {
    SoundManager::PlayEffect("button");
}

// A run's money reaching the purse counts toward the tops unlocked by
// earning; a run that earned nothing does not.
void UIManager::countMoneyEarned(int runMoney) {
    if (runMoney > 0) GameStatistics::Earn_Money_X_Times += 1;
}

void UIManager::showPromotion(PromoSpot spot) {
    AppPromoCanvas* promo = AppPromoCanvas::instance.get();
    if (!promo) return;
    // Every PromoSpot has a case below. A new spot without one would leave this empty and pass
    // null to ShowAd().
    Ref<Transform> placement;
    switch (spot) {
    case PromoSpot::MainScreen: placement = promo->gameMainScreenTransform; break;
    case PromoSpot::Pause: placement = promo->gamePauseTransform; break;
    case PromoSpot::Lost: placement = promo->gameLostTransform; break;
    case PromoSpot::Won: placement = promo->gameWonTransform; break;
    }
    promo->ShowAd(placement.get());
}

void UIManager::hidePromotion() {
    if (AppPromoCanvas* promo = AppPromoCanvas::instance.get()) promo->HideAd();
}

// The stored level scene, or this scene's own number when none is stored.
void UIManager::loadCurrentLevel() {
    // The fallback takes a level's scene index to be one above its number: with nothing stored,
    // scene index 3 loads "Level2".
    const int level = keys::currentLevel.get(SceneManager::activeSceneIndex() - 1);
    SceneManager::loadScene("Level" + std::to_string(level));
}

} // namespace spin
