/*
 * Drives one grid item from the shared statuses in PlayerPresfManager and the class-level
 * targetNumber, which all items compare with their own number. start() settles the item's status
 * and look, then calls OnPlayerSelect() to bring the toggle and background in line with the
 * current selection. A tap goes through ShowLockedPlayerAlert(), which reports the item and, for
 * an unlocked top, moves targetNumber, stores the choice and raises OnPlayerSelection so that the
 * items refresh themselves.
 */
#include "roster/PlayerSelection.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "roster/PlayerData.h"
#include "roster/PlayerPresfManager.h"
#include "roster/UnlockDiscription.h"

namespace spin {
namespace {
// Changes a status in memory only (the stored one is written by its setter).
void keepInMemory(int n, int value) {
    std::vector<int>& stats = PlayerPresfManager::playersStatsValue.get();
    if (n > 0 && static_cast<std::size_t>(n) < stats.size()) stats[static_cast<std::size_t>(n)] = value;
}

// The unlock texts end in a space; a card's line does not.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
} // namespace

void PlayerSelection::awake() {
    selectionListener_ = OnPlayerSelection.subscribe([this] { OnPlayerSelect(); });
    // The control callbacks hold a Ref and test it, so a tap that arrives after the item is gone
    // does nothing.
    Ref<PlayerSelection> self = this;
    auto tapped = [self] {
        if (self) self->ShowLockedPlayerAlert();
    };
    if (unlockButton) keep(unlockButton->onClick.subscribe(tapped));
    if (playerImage)
        if (auto* portraitButton = playerImage->gameObject().getComponent<Button>())
            keep(portraitButton->onClick.subscribe(tapped));
    if (selectButton)
        keep(selectButton->onValueChanged.subscribe([self](bool on) {
            if (self) self->SelectPlayer(on);
        }));
}

void PlayerSelection::onDestroy() {
    // OnPlayerSelection is class-level and its listener captures this, so the subscription has to
    // end with the item.
    selectionListener_.reset();
}

int PlayerSelection::status() const {
    // A number past the loaded statuses reads as locked.
    const std::vector<int>& stats = PlayerPresfManager::playersStatsValue.get();
    return number >= 0 && static_cast<std::size_t>(number) < stats.size() ? stats[static_cast<std::size_t>(number)]
                                                                          : -1;
}

void PlayerSelection::showBackground(int index) {
    if (!playerBgImage) return;
    playerBgImage->texture = levelBgTextures[static_cast<std::size_t>(index)];
}

void PlayerSelection::hideControls() {
    if (selectButton) selectButton->gameObject().setActive(false);
    if (unlockButton) unlockButton->gameObject().setActive(false);
}

void PlayerSelection::showLocked(bool locked) {
    if (lockedLook) lockedLook->setActive(locked);
    if (playerSampleRef) playerSampleRef->setActive(!locked);
    // The portrait's picture gives way to the silhouette; its button still takes taps.
    if (playerImage) playerImage->setEnabled(!locked);
    // The silhouette and goal are filled in only for a locked top whose data was found.
    if (!locked || !playersData) return;
    if (silhouetteImage) silhouetteImage->texture = playersData->lockedTexture;
    // With progress 3 and target 10 the second line reads "3/10"; negative progress is shown as 0.
    if (goalText)
        goalText->text =
            trimmed(UnlockDiscription::GetUnlockDis(true, playersData->_unlockType, playersData->valueToUnlock)) +
            "\n" + std::to_string(std::max(current_X_Value, 0)) + "/" + std::to_string(playersData->valueToUnlock);
}

void PlayerSelection::start() {
    if (playerSampleRef) playersData = playerSampleRef->getComponent<PlayerData>();
    if (playerImage && playersData) playerImage->texture = playersData->characterTexture;

    if (number == 1) {
        hideControls();
        showBackground(bgSelected);
        // The first top counts as chosen before; only the screen's own copy says so.
        keepInMemory(1, PlayerStatsEnum::playedWithNewCharcter);
    } else if (playersData) {
        // Once a consecutive-days top has a status above 0, its progress equals its own target, so
        // a streak that later restarts can't lock it again.
        current_X_Value = playersData->currentProgress(status());
        // Both conditions are needed: a top already marked unlocked stays so even if its statistic
        // is below the target.
        if (!playersData->targetReached(current_X_Value) && status() == PlayerStatsEnum::locked) {
            hideControls();
            showBackground(bgLocked);
            showLocked(true);
        } else {
            hideControls();
            showLocked(false);
            // A consecutive-days top gets status 1, which leaves its unlock alert still to come;
            // the other types get 0 below. This must run first, because afterwards the status is
            // no longer locked and the next check passes it by.
            if (playersData->_unlockType == PlayerData::Unlock_with_X_consecutive_days && status() <= 0)
                PlayerPresfManager::Prefs_SetPlayerStats(number, PlayerStatsEnum::unlockedFromGamePlay);
            if (status() == PlayerStatsEnum::locked)
                PlayerPresfManager::Prefs_SetPlayerStats(number, PlayerStatsEnum::unlockedFromPlayerSelection);
            const int s = status();
            // Statuses 0 to 2 show as new. Status 3 gets the selected look only for now:
            // OnPlayerSelect() at the end of start() changes it to chosen-before unless this top
            // is the current one.
            showBackground(s < 0 ? bgLocked : (s <= PlayerStatsEnum::displayedUnlockedAlert ? bgNew : bgSelected));
        }
    }
    // The item selected at startup reports itself as if tapped, so listeners receive its data
    // without waiting for a tap.
    if (number == targetNumber) ShowLockedPlayerAlert();
    OnPlayerSelect();
}

void PlayerSelection::ShowLockedPlayerAlert() {
    if (status() == PlayerStatsEnum::locked) {
        OnUnlockButtonPressed.raise(playersData.get(), current_X_Value, playerSampleRef.get(), true);
        return;
    }
    OnUnlockButtonPressed.raise(playersData.get(), current_X_Value, playerSampleRef.get(), false);
    // Tapping the current top reports it again but stores nothing; the toggle is just kept on.
    if (number == targetNumber) {
        if (selectButton) selectButton->setIsOn(true);
        return;
    }
    if (selectButton && selectButton->isOn()) return;
    // Turning the toggle on already records the choice through SelectPlayer;
    // the steps after it repeat that and add the status, as the screen always did.
    if (selectButton) selectButton->setIsOn(true);
    targetNumber = number;
    PlayerPresfManager::Prefs_Selected_Player_Num(number);
    keepInMemory(number, PlayerStatsEnum::playedWithNewCharcter);
    OnPlayerSelection.raise();
    if (playerBgImage) playerBgImage->setEnabled(true);
    showBackground(bgSelected);
    // Storing status 3 also keeps the tracker away from this top, since it skips statuses above 0.
    PlayerPresfManager::Prefs_SetPlayerStats(number, PlayerStatsEnum::playedWithNewCharcter);
}

void PlayerSelection::SelectPlayer(bool res) {
    // The current top can't be switched off by its own toggle; it is turned back on until another
    // item takes targetNumber.
    if (number == targetNumber) {
        if (selectButton) selectButton->setIsOn(true);
        return;
    }
    if (!res) return;
    // targetNumber must change before the event is raised, because each listener compares its
    // number with it to decide whether it is selected.
    targetNumber = number;
    PlayerPresfManager::Prefs_Selected_Player_Num(number);
    OnPlayerSelection.raise();
}

void PlayerSelection::OnPlayerSelect() {
    if (number == targetNumber) {
        showBackground(bgSelected);
        if (selectButton) selectButton->setIsOn(true);
        return;
    }
    // This calls back into SelectPlayer(false), which returns without touching the stored choice.
    if (selectButton) selectButton->setIsOn(false);
    const int s = status();
    // Statuses 0 to 2 match neither case, so the background set earlier stays.
    if (s == PlayerStatsEnum::locked)
        showBackground(bgLocked);
    else if (s == PlayerStatsEnum::playedWithNewCharcter)
        showBackground(bgChosenBefore);
}

} // namespace spin
