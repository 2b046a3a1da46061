/*
 * Fills and animates one shared alert from the data that PlayerSelection's event carries. The
 * subscription lasts from awake to onDestroy. Each press rewrites the texts, the bar and the
 * portrait, so both the locked and the unlocked branch must set the visibility of everything the
 * other one changes.
 */
#include "roster/PlayerUnlockHandler.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "roster/PlayerData.h"
#include "roster/PlayerSelection.h"
#include "roster/UnlockDiscription.h"

namespace spin {
namespace {
constexpr float popTime = 0.25f;

void showObject(Component* c, bool on) {
    if (c) c->gameObject().setActive(on);
}
} // namespace

void PlayerUnlockHandler::awake() {
    listener_ = PlayerSelection::OnUnlockButtonPressed.subscribe(
        [this](PlayerData* data, int value, GameObject* player, bool locked) {
            OnUnlockButtonPressed(data, value, player, locked);
        });
}

// The listener captures this, so it must not outlive the component.
void PlayerUnlockHandler::onDestroy() {
    listener_.reset();
}

// Null when there is no alert or it has no children; both animation loops skip a null entry.
Transform* PlayerUnlockHandler::panel() const {
    if (!unlockAlert || unlockAlert->transform().childCount() == 0) return nullptr;
    return unlockAlert->transform().child(0);
}

void PlayerUnlockHandler::OnUnlockButtonPressed(PlayerData* playerData, int currentValue, GameObject*, bool isLocked) {
    if (!playerData) return;
    showObject(unlockAlert.get(), true);
    // Pop in: the panel and the portrait grow sideways from nothing.
    for (Transform* t : {panel(), selectedPlayerImage ? &selectedPlayerImage->transform() : nullptr}) {
        if (!t) continue;
        // Closing leaves the width at 0 and a repeated press finds it at 1, so it is reset here to
        // make every pop start from the same width.
        t->setLocalScale(Vec3(0, 1, 1));
        Tween::scaleTo(t, Vec3(1), popTime).ease(Ease::OutBack);
    }
    if (text_heading) text_heading->text = playerData->playerName;
    Transform* barFrame = percentageBar ? percentageBar->transform().parent() : nullptr;

    if (isLocked) {
        showObject(text_stats.get(), true);
        if (text_stats)
            text_stats->text = std::to_string(currentValue) + "/" + std::to_string(playerData->valueToUnlock);
        // A target of 0 or less would divide by nothing; it counts as 1 from here on.
        if (playerData->valueToUnlock <= 0) playerData->valueToUnlock = 1;
        if (percentageBar) {
            Vec3 s = percentageBar->transform().localScale();
            // The cast keeps the fraction: 3 of 10 gives 0.3, where integer division would give 0.
            // A negative value counts as 0, so the bar is never mirrored.
            s.x = static_cast<float>(std::max(currentValue, 0)) / static_cast<float>(playerData->valueToUnlock);
            percentageBar->transform().setLocalScale(s);
        }
        if (text_discription) text_discription->text = "To Unlock";
        showObject(text_discription_mission.get(), true);
        if (text_discription_mission)
            text_discription_mission->text =
                UnlockDiscription::GetUnlockDis(true, playerData->_unlockType, playerData->valueToUnlock);
        if (barFrame) barFrame->gameObject().setActive(true);
    } else {
        if (text_discription_mission) text_discription_mission->text = "Select Player";
        showObject(text_stats.get(), false);
        // The frame is the bar's parent, so hiding it hides the bar too; the locked branch
        // switches it on again.
        if (barFrame) barFrame->gameObject().setActive(false);
        if (text_discription) text_discription->text = "Player Unlocked";
        showObject(text_discription_mission.get(), true);
    }
    if (selectedPlayerImage) selectedPlayerImage->texture = playerData->characterTexture;
}

// Only the widths are animated. The texts and the portrait keep their last content until the next
// press replaces them.
void PlayerUnlockHandler::DeActiveAlert() {
    for (Transform* t : {panel(), selectedPlayerImage ? &selectedPlayerImage->transform() : nullptr})
        if (t) Tween::scaleTo(t, Vec3(0, 1, 1), popTime).ease(Ease::InBack);
}

} // namespace spin
