#pragma once
// The interface of a level scene: home and gameplay canvases, the score and
// multiplier display, floating "$" texts, the multiplier bar and its blast,
// crown progress, the pause screen and the two result screens with the
// collection of the run's money (plain, or doubled after a rewarded video).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/StoredKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiTexture.h"

namespace spin {

class GameObject;
class Transform;
class Text;
class Image;
class InputField;
class Outline;
class Animator;

// The two instruction lines of a boss level: the "Reach ..." line and the crown name.
struct InstructionLines {
    std::string target;
    std::string crown;
};

class UIManager : public Component {
public:
    // The live one, set in its awake(); empty once the scene's interface is gone.
    static inline Ref<UIManager> instance;

    Ref<GameObject> gamePlayCanvas;
    Ref<GameObject> mainScreenCanvas;
    Ref<GameObject> gameOverScreen;
    Ref<GameObject> levelCompleteScreen;
    Ref<GameObject> pauseScreen;
    Ref<GameObject> gameplayUI;                     // the in-run HUD, parent of the floating texts
    Ref<Text> scoreText;                            // "$" + run score
    Ref<Text> FlyingTimeText;                       // "x" + multiplier; carries an outline and an animator
    Ref<Image> multiplierFillBar;                   // collect-streak bar, 0.1 when empty
    Ref<GameObject> mulIncrementBlast;              // the camera's child tagged "multiplierBlast"
    Prefab bonusTemplate;                           // floating "$" text
    Ref<Text> finalScore;                           // game over: the run's money
    Ref<Text> finalScoreDouble;                     // game over: its double
    Ref<Text> totalMoney;                           // game over: the player's money
    Ref<Text> lcTotalMoney;                         // level complete: the player's money
    Ref<Text> lcEarnedMoney;                        // level complete: the run's money
    Ref<Text> lcEarnedMoney2;                       // level complete: its double
    Ref<Text> runningScore;                         // level complete: the run's money
    Ref<Text> bestScore;                            // "BEST : " + best score
    Ref<Text> milesText;                            // crown progress, first line
    Ref<Text> achievementText;                      // crown progress, second line
    Ref<GameObject> DragonImgObj;                   // the boss portrait (an object with an Image)
    std::vector<SpriteHandle> DragonImg;            // portrait per crown index
    std::array<Ref<Text>, 2> DragonInstructionText; // boss level: target line, crown name
    Ref<GameObject> BossDamageBarObj;               // hidden at start
    Ref<GameObject> RankPalletsObj;                 // hidden at start
    std::vector<Ref<Transform>> videoButtons;       // double-money buttons of both result screens
    Ref<InputField> playerNameField;                // the player's name on the home canvas
    Ref<Transform> sceneCam;                        // the scene's camera

    int hitsToIncrementMul = 1; // collects per multiplier step
    float inAirTime = 0;        // copy of the player's air time
    bool isContinue = false;    // the rewarded double goes on to the next level (else reloads)
    bool collecting = false;    // money was collected on this screen
    bool x3Flag = false;        // multiplier statistics counted in this streak
    bool x5Flag = false;
    bool x7Flag = false;
    int milesCount = 100;     // crown progress, stored keys::milesCount
    int achievementCount = 0; // crown index 0..5, stored keys::achievementCount

    static constexpr int CROWN_COUNT = 6;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

    // Property used by the game manager.
    int HitsToIncrementMul() const { return hitsToIncrementMul; }
    void HitsToIncrementMul(int value) { hitsToIncrementMul = value; }

    // Called by the run.
    void UpdateScoreText();
    void showBonus(int points);
    void fillMultiplierBar();
    void resetFillBar();
    void GameOverUI();
    void LevelCompleteUI();
    void mainScreenUI();
    void gameScreenUI();
    void showAirTime(bool on); // intentionally does nothing

    // Bound to buttons.
    void pauseGame();
    void continueAfterPause();
    void homeButtonPressed();
    void restartButtonClicked();
    void nextLevelButtonClicked();
    void collectMoneyAndReturn();
    void collectMoneyAndContinue();
    void collectDoubleAndRestart();
    void collectDoubleAndContinue();

    // Crown texts and portraits.
    InstructionLines GetInstructionTextAt(int index) const;
    void CheckCrownStats();
    // Offers the double-money video on the result screens: shows every video
    // button when the run earned money, hides them when it earned nothing.
    void CheckVideoStats();
    SpriteHandle getDragonImgAt(int index) const;
    static std::string FirstLetterUpperCase(const std::string& name);

    // Kept empty: nothing happens when a rewarded video closes or the camera stops.
    void StopCameraMovement() {}
    void OnRewarded() {}

    // Crown tables.
    static const char* crownName(int index);
    static std::string progressSuffix(int index);
    static std::array<std::string, 2> awardLines(int index);

private:
    void listenToTheRun();
    enum class PromoSpot { MainScreen, Pause, Lost, Won };

    Routine bonusTimeUp();
    Routine delayReset();
    Routine copSoundEffect();  // only waits; nothing starts it
    Routine delayHomeLaunch(); // only waits; nothing starts it

    void styleMultiplierText();
    void pollRewardedDouble();
    void refreshResultTexts();
    void clickSound();
    // Counts one credit of a run's money toward the money statistic.
    static void countMoneyEarned(int runMoney);
    void showPromotion(PromoSpot spot);
    void hidePromotion();
    void loadCurrentLevel();
    void setVideoButtons(bool on);
    bool isBossLevel() const;

    // The floating "$" text, made once at start and shown again for each
    // bonus, with the place and colours it was built with.
    struct BonusLook {
        Vec2 anchorMin, anchorMax, pivot, position;
        TextAnchor alignment = TextAnchor::UpperLeft;
        Color color, outline;
    };
    void makeBonusText();
    Ref<GameObject> bonusText_;
    BonusLook bonusLook_;
    Ref<Animator> flyingTextAnimator_; // the animator of FlyingTimeText, if any
    Ref<Outline> flyingTextOutline_;
    Subscription rewardClosedListener_;
    bool rewardSubscribed_ = false;
    bool bossBeaten_ = false; // the boss of this run died: only then is a crown won
};

} // namespace spin
