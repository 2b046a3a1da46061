/*
 * Copies the selected top's texture from the shared roster to the raw image on this object, at
 * awake, at start and on each OnPlayerChanged event.
 */
#include "roster/SelectPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RawImage.h"
#include "roster/LaunchNotification.h"
#include "roster/PlayerData.h"
#include "roster/PlayerList.h"
#include "roster/PlayerPresfManager.h"

namespace spin {

void SelectPlayer::awake() {
    rawImage = gameObject().getComponent<RawImage>();
    listener_ = LaunchNotification::OnPlayerChanged.subscribe([this] { OnPlayerChanged(); });
    OnPlayerChanged();
}

void SelectPlayer::onDestroy() {
    listener_.reset();
}

void SelectPlayer::OnPlayerChanged() {
    PlayerList* roster = PlayerList::instance.get();
    // Without a roster the image keeps its texture; start tries again after awake.
    if (!roster || !rawImage) return;
    if (PlayerData* data = roster->player(PlayerPresfManager::SelectedPlayerIndex(roster->count())))
        rawImage->texture = data->characterTexture;
}

} // namespace spin
