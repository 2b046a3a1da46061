#pragma once
// The notification canvas: the banner that slides down during play when a top
// is unlocked (or a new streak day begins), and the larger unlock alert shown
// on the next scene load for every top unlocked in play, one after another,
// from which the player can take the new top at once. It survives scene
// loads and, on each, takes the loaded scene's notification camera.
//
// The streak tracker and the daily-reward panel reach it through
// OnconsecutiveDay() and OnRewardClosed(); it asks the panel to open through
// LaunchRewardAlert when no unlock alert is waiting.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/math/Math.h"

namespace spin {

class Camera;
class Canvas;
class GameObject;
class PlayerData;
class PlayerList;
class RawImage;
class RectTransform;
class Text;
class Transform;

class LaunchNotification : public Component {
public:
    static inline Ref<LaunchNotification> instance;
    static inline Event<> OnCompleteNotification;      // the banner has gone
    static inline Event<> OnLaunchUnlockAlert;         // the unlock alert opens
    static inline Event<> LaunchRewardAlert;           // the daily reward may open
    static inline Event<> OnPlayerChanged;             // the selected top changed
    static inline Static<int> displayCount{0};         // alerts shown in the current series
    static inline Static<int> countMainScreenEntry{0}; // scene loads since the reward panel last closed

    bool deletePrefs = false;
    Ref<RectTransform> notificationBanner;
    Vec3 acutalPos{0};
    Vec3 outOfScreenPos{0};
    float alertLauchDur = 1;
    float stayDuration = 1;
    Ref<Text> notificationDisText;
    Ref<Text> notificationDayText;
    Ref<Text> unlockAlertDisText;
    Ref<Text> name_unlockAler_Text;
    Ref<Transform> notificationspawnPoint;
    Ref<Transform> unlockSpawnPoint;
    Ref<RectTransform> unlockAlert; // its first child is the sliding panel
    Vec3 unlockAlertActualPos{0};
    Ref<PlayerList> playerlist;
    Ref<Canvas> canvas;
    float actualPlaneDistance = 100;
    Ref<GameObject> plr;            // the model in the banner
    Ref<GameObject> plrUnlockAlert; // the model in the alert
    std::vector<int> unlockPlayerIndex;
    std::string launchNotificationSceneName;
    Ref<Camera> notificationCamera;
    int isUnlockAlertInProgess = 0;
    Ref<RawImage> notificationRefImg;
    Ref<RawImage> alertRefImg;
    int usedPlayer = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Runs the banner with `dis`: slide down, stay, slide away.
    void ShowDialogue(const std::string& dis);
    // Shows the next waiting top in the unlock alert, or ends the series.
    void LaunchUnlockAlert();
    // The alert's close control.
    void DeactiveUnlockAlert();
    // The alert's control that takes the new top.
    void UsedPlayer();
    // The reward check, for the end of a background animation.
    void OnBgAnimationCompleted();

    // A top was unlocked in play (listener of the tracker's event).
    void OnGamePlayUnlock(PlayerData* data, int index);
    // A new day of the play streak began, with the streak's day count.
    void OnconsecutiveDay(int day);
    // The daily-reward panel closed.
    void OnRewardClosed();

    // "st", "nd", "rd" or "th" for a streak day; "" for 0 or less.
    static const char* ordinalSuffix(int day);

private:
    void onSceneLoaded();
    void takeSceneCamera();
    void rewardCheck();
    void disableStep();
    // Unlocks roster index `index` when it needs consecutive days, is not yet
    // unlocked and the stored day count has reached its target.
    bool applyConsecutiveDays(int index);
    void placeModel(int index, Transform* spawnPoint, Ref<GameObject>& slot);
    Transform* alertPanel() const;
    float screenHeight() const;
    void setCameraOn(bool on);

    Subscription sceneListener_;
    Subscription unlockListener_;
    Subscription dayListener_;
    Subscription rewardClosedListener_;
    bool listening_ = false;
    bool listeningForClose_ = false;
};

} // namespace spin
