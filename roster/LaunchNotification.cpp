/*
 * Shows a sliding banner for unlocks and streak days, an alert for unlocked tops, and asks for the
 * reward alert when no unlock is waiting. One object is kept across scene loads and is driven by
 * events it subscribes to in awake and start. A scene load rebuilds unlockPlayerIndex from the
 * statuses; LaunchUnlockAlert and disableStep then walk that list, with displayCount as the
 * position. The list holds roster indexes from 0, while statuses and the selected top use numbers
 * from 1, hence the many index + 1.
 */
#include "roster/LaunchNotification.h"

#include <string>

#include "daily/DailyRewardHandler.h"
#include "daily/TimeManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "roster/NotificationHandler.h"
#include "roster/PlayerData.h"
#include "roster/PlayerList.h"
#include "roster/PlayerPresfManager.h"
#include "roster/PlayerSelectionData.h"
#include "roster/RosterLayers.h"
#include "roster/UnlockDiscription.h"

namespace spin {
namespace {
constexpr float alertSlideTime = 0.2f;

void show(Component* c, bool on) {
    if (c) c->gameObject().setActive(on);
}

// Takes a top's number, not its index. Slot 0 is not used: with 5 entries, numbers 1 to 4 are read
// and 0 or 5 count as locked.
int statusOf(int number) {
    const std::vector<int>& stats = PlayerPresfManager::playersStatsValue.get();
    return number > 0 && static_cast<std::size_t>(number) < stats.size() ? stats[static_cast<std::size_t>(number)]
                                                                         : PlayerStatsEnum::locked;
}

bool onFirstSceneLayer(const Camera* cam) {
    return cam && cam->gameObject().layer == layers::FirstScene;
}
} // namespace

const char* LaunchNotification::ordinalSuffix(int day) {
    if (day <= 0) return "";
    switch (day) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}

// Heights are in the canvas's own units, the space the banner moves in; with
// no canvas, screen pixels.
float LaunchNotification::screenHeight() const {
    if (canvas) return canvas->rectTransform().size().y;
    return static_cast<float>(Screen::height());
}

void LaunchNotification::awake() {
    // A second copy leaves before the preferences can be deleted and before it subscribes to
    // anything, so listening_ stays false and its onDestroy has nothing to release.
    if (instance && instance.get() != this) {
        destroy(&gameObject());
        return;
    }
    // Comes before Init so that the statuses are set up after the wipe, not before it.
    if (deletePrefs) {
        Prefs::deleteAll();
        Log::info("Deleted Prefs");
    }
    instance = this;
    PlayerPresfManager::Init(playerlist ? playerlist->count() : 0);
    if (canvas) actualPlaneDistance = canvas->planeDistance;
    keepOnLoad(&gameObject());
    unlockPlayerIndex.clear();
    show(unlockAlert.get(), false);
    // Remembered so that OnconsecutiveDay can tell whether the game is still in the scene this
    // object was created in.
    launchNotificationSceneName = SceneManager::activeSceneName();
    if (notificationspawnPoint) notificationspawnPoint->gameObject().setActive(false);
    if (unlockSpawnPoint) unlockSpawnPoint->gameObject().setActive(false);
    show(notificationBanner.get(), false);
    if (unlockAlert) unlockAlertActualPos = unlockAlert->transform().localPosition();
    // A fifth of the height beyond one full height: a canvas 1000 units high gives y = 1200.
    outOfScreenPos = Vec3(0, screenHeight() * 1.2f, 0);

    sceneListener_ = SceneManager::sceneLoaded.subscribe([this](const std::string&, int) { onSceneLoaded(); });
    unlockListener_ = NotificationHandler::ShowGamePlayNotification.subscribe(
        [this](PlayerData* d, int i) { OnGamePlayUnlock(d, i); });
    dayListener_ = TimeManager::OnconsecutiveDay.subscribe([this](int day) { OnconsecutiveDay(day); });
    listening_ = true;
}

void LaunchNotification::start() {
    // The panel's close starts the count of scene loads again.
    if (instance.get() == this && !listeningForClose_) {
        rewardClosedListener_ = DailyRewardHandler::OnRewardClosed.subscribe([this] { OnRewardClosed(); });
        listeningForClose_ = true;
    }
    if (!notificationBanner) return;
    Transform& banner = notificationBanner->transform();
    // The banner's resting place has to be read before the next line moves it away; ShowDialogue
    // slides back to this position.
    acutalPos = banner.localPosition();
    banner.setLocalPosition(Vec3(acutalPos.x, screenHeight() * 1.2f, acutalPos.z));
    outOfScreenPos = Vec3(0, screenHeight() * 1.2f, 0);
}

void LaunchNotification::onDestroy() {
    if (listening_) {
        sceneListener_.reset();
        unlockListener_.reset();
        dayListener_.reset();
    }
    if (listeningForClose_) rewardClosedListener_.reset();
    listening_ = false;
    listeningForClose_ = false;
    // The check keeps a destroyed duplicate from clearing the reference to the object that stays.
    if (instance.get() == this) instance.reset();
}

void LaunchNotification::setCameraOn(bool on) {
    if (notificationCamera) notificationCamera->setEnabled(on);
}

// --- Banner ----------------------------------------------------------------------

void LaunchNotification::ShowDialogue(const std::string& dis) {
    setCameraOn(true);
    if (notificationDisText) notificationDisText->text = dis;
    if (!notificationBanner) return;
    show(notificationBanner.get(), true);
    Transform* banner = &notificationBanner->transform();
    Tween::moveTo(banner, acutalPos, alertLauchDur).local().ease(Ease::Linear).link(this).onComplete([this, banner] {
        Tween::moveTo(banner, outOfScreenPos, alertLauchDur)
            .local()
            .delay(stayDuration)
            .ease(Ease::Linear)
            .link(this)
            .onComplete([this] {
                show(notificationBanner.get(), false);
                // The camera is left on while an unlock alert is up, since LaunchUnlockAlert sets
                // stopCheckingNotification, and also when it is the first scene's own camera.
                if (notificationCamera && !NotificationHandler::stopCheckingNotification &&
                    !onFirstSceneLayer(notificationCamera.get()))
                    setCameraOn(false);
                OnCompleteNotification.raise();
                if (plr) destroy(plr.get());
            });
    });
}

// Replaces the model held in slot, so the banner and the alert keep at most one each. Without a
// roster or a spawn point it returns early and the old model stays.
void LaunchNotification::placeModel(int index, Transform* spawnPoint, Ref<GameObject>& slot) {
    PlayerList* roster = playerlist ? playerlist.get() : PlayerList::instance.get();
    if (!roster || !spawnPoint) return;
    if (slot) destroy(slot.get());
    GameObject* model = roster->instantiatePlayer(index, spawnPoint->parent());
    if (!model) return;
    model->transform().setLocalPosition(spawnPoint->localPosition());
    model->transform().setLocalScale(spawnPoint->localScale());
    // Only the notification camera draws the banner's and the alert's models.
    model->visit(true, [](GameObject& g) {
        g.layer = layers::Notification;
        return true;
    });
    slot = model;
}

void LaunchNotification::OnGamePlayUnlock(PlayerData* data, int index) {
    if (!data) return;
    if (notificationRefImg) notificationRefImg->texture = data->characterTexture;
    placeModel(index, notificationspawnPoint.get(), plr);
    ShowDialogue(UnlockDiscription::GetUnlockDis(true, data->_unlockType, data->valueToUnlock));
    // Undoes what a streak banner leaves behind: OnconsecutiveDay turns the picture off and the
    // day text on.
    if (notificationRefImg) notificationRefImg->setEnabled(true);
    show(notificationDayText.get(), false);
    // While this entry is in the list, rewardCheck raises nothing.
    unlockPlayerIndex.push_back(index);
}

// --- Streak days -----------------------------------------------------------------

bool LaunchNotification::applyConsecutiveDays(int index) {
    PlayerList* roster = playerlist ? playerlist.get() : PlayerList::instance.get();
    PlayerData* data = roster ? roster->player(index) : nullptr;
    if (!data || data->_unlockType != PlayerData::Unlock_with_X_consecutive_days) return false;
    if (statusOf(index + 1) >= PlayerStatsEnum::unlockedFromGamePlay) return false;
    if (PlayerPresfManager::Prefs_ConsecutiveDay() < data->valueToUnlock) return false;
    PlayerPresfManager::Prefs_SetPlayerStats(index + 1, PlayerStatsEnum::unlockedFromGamePlay);
    return true;
}

void LaunchNotification::OnconsecutiveDay(int day) {
    const std::string text = std::to_string(day) + ordinalSuffix(day) + " Consecutive Day...";
    show(notificationDayText.get(), true);
    if (notificationDayText) notificationDayText->text = std::to_string(day);

    PlayerList* roster = playerlist ? playerlist.get() : PlayerList::instance.get();
    if (roster && SceneManager::activeSceneName() == launchNotificationSceneName)
        for (int i = 0; i < roster->count(); ++i)
            if (applyConsecutiveDays(i)) unlockPlayerIndex.push_back(i);

    // A streak of one day is no news: the very first launch (or a streak
    // started again) has no banner; its unlocks and reward check still run.
    NotificationHandler* tracker = NotificationHandler::instance.get();
    // Any value but 0 means a banner is busy. Without a handler there is nothing to wait for, so
    // the banner may show.
    const bool bannerFree = !tracker || tracker->isNotificationInProgress == 0;
    if (bannerFree && day > 1) {
        if (tracker) tracker->isNotificationInProgress = -1;
        if (notificationRefImg) notificationRefImg->setEnabled(false);
        ShowDialogue(text);
    }
    // The scene's own reward check ran at its load, a second before the day
    // moved on: ask again, or a new day's reward would wait for another load.
    if (SceneManager::activeSceneName() != "FirstScene") rewardCheck();
}

void LaunchNotification::OnRewardClosed() {
    // The next scene load raises this to 1 and rewardCheck wants more than 1, so loads ask for the
    // reward again from the second one after the close.
    countMainScreenEntry = 0;
}

// --- Scene loads -----------------------------------------------------------------

void LaunchNotification::takeSceneCamera() {
    const std::vector<Camera*> cameras = GameObject::findObjectsOfType<Camera>(true);
    for (Camera* cam : cameras) {
        const int layer = cam->gameObject().layer;
        if (layer != layers::Notification && layer != layers::FirstScene) continue;
        if (canvas) canvas->worldCamera = cam;
        notificationCamera = cam;
        // A notification-only camera stays off until a banner or an alert needs it.
        if (layer != layers::FirstScene) cam->setEnabled(false);
    }
    // A lone camera serves the canvas whatever its layer, but it becomes notificationCamera only
    // if it matched above.
    if (cameras.size() == 1 && canvas) canvas->worldCamera = cameras.front();
}

void LaunchNotification::onSceneLoaded() {
    if (canvas) canvas->planeDistance = actualPlaneDistance;
    displayCount = 0;
    // Has to run before LaunchUnlockAlert below, which switches notificationCamera on.
    takeSceneCamera();
    // A model still held means an unlock banner was cut short by the load: it is stopped, parked
    // off screen and hidden, and its model destroyed. A banner without a model is left to finish.
    if (plr && notificationBanner) {
        Tween::stop(&notificationBanner->transform());
        notificationBanner->transform().setLocalPosition(outOfScreenPos);
        show(notificationBanner.get(), false);
        destroy(plr.get());
    }
    countMainScreenEntry = countMainScreenEntry + 1;

    unlockPlayerIndex.clear();
    if (PlayerList* roster = playerlist ? playerlist.get() : PlayerList::instance.get())
        for (int i = 0; i < roster->count(); ++i) {
            // The result is not needed: the status test on the next line lists the top whether it
            // was unlocked by the streak just now or in play earlier, and lists it once.
            applyConsecutiveDays(i);
            if (statusOf(i + 1) == PlayerStatsEnum::unlockedFromGamePlay) unlockPlayerIndex.push_back(i);
        }

    if (SceneManager::activeSceneName() != "FirstScene") {
        // Goes before the reward check. With unlocks waiting the list stays filled and the reward
        // is held back; with none the alert call ends at once and the reward may be asked for.
        LaunchUnlockAlert();
        rewardCheck();
    }
}

void LaunchNotification::rewardCheck() {
    if (unlockPlayerIndex.empty() && countMainScreenEntry > 1) LaunchRewardAlert.raise();
}

void LaunchNotification::OnBgAnimationCompleted() {
    rewardCheck();
}

// --- Unlock alert ----------------------------------------------------------------

Transform* LaunchNotification::alertPanel() const {
    // The first child is the part that slides, while unlockAlert itself is switched on and off as
    // a whole. Null when there is no alert or it has no child.
    if (!unlockAlert || unlockAlert->transform().childCount() == 0) return nullptr;
    return unlockAlert->transform().child(0);
}

// Shows one alert per call. With the list {2, 5} the first call shows index 2 and moves
// displayCount to 1; disableStep sees 1 < 2 and calls again for index 5; after that 2 < 2 fails
// and the round ends.
void LaunchNotification::LaunchUnlockAlert() {
    if (isUnlockAlertInProgess) return;
    // Set before the event is raised, so a handler that calls this method again returns at the
    // check above.
    isUnlockAlertInProgess = 1;
    OnLaunchUnlockAlert.raise();
    setCameraOn(true);
    NotificationHandler::stopCheckingNotification = true;
    if (plrUnlockAlert) destroy(plrUnlockAlert.get());

    PlayerList* roster = playerlist ? playerlist.get() : PlayerList::instance.get();
    PlayerData* data = nullptr;
    int index = -1;
    if (roster && displayCount < static_cast<int>(unlockPlayerIndex.size())) {
        index = unlockPlayerIndex[static_cast<std::size_t>(displayCount.get())];
        data = roster->player(index);
    }
    // Nothing left to show, or no data for the entry: the list and the flags go back to idle, and
    // any remaining entries are dropped.
    if (!data) {
        unlockPlayerIndex.clear();
        displayCount = 0;
        NotificationHandler::stopCheckingNotification = false;
        if (plrUnlockAlert) destroy(plrUnlockAlert.get());
        isUnlockAlertInProgess = 0;
        return;
    }
    if (name_unlockAler_Text) name_unlockAler_Text->text = data->playerName;
    // Stored as soon as the alert is shown, so the next scene load does not list this top again.
    // The home badge still counts it, as its range includes this status.
    PlayerPresfManager::Prefs_SetPlayerStats(index + 1, PlayerStatsEnum::displayedUnlockedAlert);
    show(unlockAlert.get(), true);
    if (Transform* panel = alertPanel()) {
        // The panel comes in from negative y and DeactiveUnlockAlert sends it out to positive y:
        // for a height of 1000, from -1200 and later to 1200.
        panel->setLocalPosition(Vec3(0, -screenHeight() * 1.2f, 0));
        Tween::moveTo(panel, unlockAlertActualPos, alertSlideTime).local().ease(Ease::Linear);
    }
    if (unlockAlertDisText)
        unlockAlertDisText->text = UnlockDiscription::GetUnlockDis(true, data->_unlockType, data->valueToUnlock);
    placeModel(index, unlockSpawnPoint.get(), plrUnlockAlert);
    displayCount = displayCount + 1;
    if (alertRefImg) alertRefImg->texture = data->characterTexture;
    usedPlayer = index + 1;
}

void LaunchNotification::DeactiveUnlockAlert() {
    Transform* panel = alertPanel();
    if (!panel) {
        disableStep();
        return;
    }
    // The slide in may still be running, and two tweens would then move the same panel.
    Tween::stop(panel);
    Tween::moveTo(panel, outOfScreenPos, alertSlideTime).local().ease(Ease::Linear).link(this).onComplete([this] {
        disableStep();
    });
}

void LaunchNotification::disableStep() {
    // Cleared first, because LaunchUnlockAlert returns at once while it is set and the next alert
    // in the list would not appear.
    isUnlockAlertInProgess = 0;
    show(unlockAlert.get(), false);
    Log::info(" displayCount " + std::to_string(displayCount.get()));
    if (displayCount < static_cast<int>(unlockPlayerIndex.size())) {
        LaunchUnlockAlert();
        return;
    }
    if (!onFirstSceneLayer(notificationCamera.get())) setCameraOn(false);
    unlockPlayerIndex.clear();
    displayCount = 0;
    Log::info("zero");
    NotificationHandler::stopCheckingNotification = false;
    if (plrUnlockAlert) destroy(plrUnlockAlert.get());
    Log::info("ad.....");
}

// Takes the top the current alert shows as the selected one. disableStep is called directly, so
// the alert closes without sliding out, and the next one in the list, if any, follows at once.
void LaunchNotification::UsedPlayer() {
    PlayerPresfManager::Prefs_SetPlayerStats(usedPlayer, PlayerStatsEnum::playedWithNewCharcter);
    PlayerPresfManager::Prefs_Selected_Player_Num(usedPlayer);
    PlayerSelectionData::targetNumber = usedPlayer;
    // Raised after the status, the selected number and targetNumber are written, so handlers find
    // the new choice in place.
    OnPlayerChanged.raise();
    disableStep();
}

} // namespace spin
