/*
 * Polls the roster on a repeating timer that a scene load starts, with isNotificationInProgress as
 * the single claim on the banner. Each pass puts a top's progress into current_X_Value, which
 * CheckPlayerStats reads at once, so the two steps must stay paired. A top that meets its target
 * takes the claim, is announced through ShowGamePlayNotification, and then has its new status
 * stored.
 */
#include "roster/NotificationHandler.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scenes.h"
#include "roster/LaunchNotification.h"
#include "roster/PlayerData.h"
#include "roster/PlayerList.h"
#include "roster/PlayerPresfManager.h"

namespace spin {
namespace {
constexpr float trackPeriod = 1.0f;
// The pause after a banner before the next one may start.
constexpr float bannerGap = 1.0f;

// Takes a player number, not a roster index; a number outside the loaded statuses counts as
// locked.
int statusOf(int number) {
    const std::vector<int>& stats = PlayerPresfManager::playersStatsValue.get();
    return number > 0 && static_cast<std::size_t>(number) < stats.size() ? stats[static_cast<std::size_t>(number)]
                                                                         : PlayerStatsEnum::locked;
}
} // namespace

void NotificationHandler::awake() {
    // A second handler stops here without subscribing to scene loads, so it starts no timer of its
    // own.
    if (instance) return;
    instance = this;
    sceneListener_ = SceneManager::sceneLoaded.subscribe([this](const std::string&, int) { onSceneLoaded(); });
    listensToScenes_ = true;
}

void NotificationHandler::start() {
    completeListener_ = LaunchNotification::OnCompleteNotification.subscribe(
        [this] { invoke([this] { isNotificationInProgress = 0; }, bannerGap); });
    listensToBanner_ = true;
}

void NotificationHandler::onDestroy() {
    if (listensToScenes_) sceneListener_.reset();
    if (listensToBanner_) completeListener_.reset();
    if (instance.get() == this) instance.reset();
}

void NotificationHandler::onSceneLoaded() {
    // Without this flag every scene load would add another repeating check.
    if (!trackingInProgress) {
        invokeRepeating([this] { TrackStatus(); }, trackPeriod, trackPeriod);
        trackingInProgress = true;
    }
    stopCheckingNotification = false;
    // A day banner that is still running keeps its claim across the load.
    if (isNotificationInProgress != -1) isNotificationInProgress = 0;
}

void NotificationHandler::TrackStatus() {
    PlayerList* roster = PlayerList::instance.get();
    if (!roster) return;
    // Index 0 is the free top and is skipped; index 3 reads the status of number 4.
    for (int i = 1; i < roster->count(); ++i) {
        if (stopCheckingNotification) continue;
        PlayerData* data = roster->player(i);
        if (!data) continue;
        current_X_Value = data->currentProgress(statusOf(i + 1));
        CheckPlayerStats(i);
    }
}

void NotificationHandler::CheckPlayerStats(int i) {
    // Status 0 still passes, so a top found on the selection screen can get a banner. If two tops
    // qualify in one pass, the second keeps its status and waits for a later pass.
    if (statusOf(i + 1) > 0 || isNotificationInProgress != 0) return;
    PlayerList* roster = PlayerList::instance.get();
    PlayerData* data = roster ? roster->player(i) : nullptr;
    if (!data) return;
    if (data->targetReached(current_X_Value)) {
        isNotificationInProgress = 1;
        UnlockNewPlayer(i);
    }
}

void NotificationHandler::UnlockNewPlayer(int indx) {
    Log::info("UnlockNewPlayer " + std::to_string(indx));
    PlayerList* roster = PlayerList::instance.get();
    ShowGamePlayNotification.raise(roster ? roster->player(indx) : nullptr, indx);
    PlayerPresfManager::Prefs_SetPlayerStats(indx + 1, PlayerStatsEnum::unlockedFromGamePlay);
}

} // namespace spin
