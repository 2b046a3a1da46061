/*
 * Puts a model of the selected top in the roster corner and keeps the badge wiggling while some
 * tops are unlocked but not yet chosen. awake picks the model and start counts the stored
 * statuses. From then on the two shake methods start each other through the end of their tweens,
 * with no per-frame update. The badge parts work without a model, so a missing spawn point costs
 * only the model.
 */
#include "roster/DisplaySelectedPlayer.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "roster/PlayerList.h"
#include "roster/PlayerPresfManager.h"
#include "roster/RosterLayers.h"
#include "ui/WobbleEffect.h"

namespace spin {
namespace {
constexpr float wiggleDegrees = 30;

void setLayerRecursively(GameObject& root, int layer) {
    root.visit(true, [layer](GameObject& g) {
        g.layer = layer;
        return true;
    });
}
} // namespace

void DisplaySelectedPlayer::awake() {
    selectedPlayer = PlayerPresfManager::Prefs_Selected_Player_Num();
    if (!playerList) playerList = PlayerList::instance;
    if (!playerList || !spawnPoint) return;
    const int index = PlayerPresfManager::SelectedPlayerIndex(playerList->count());
    GameObject* top = playerList->instantiatePlayer(index, spawnPoint->parent());
    if (!top) return;
    top->transform().setLocalPosition(spawnPoint->localPosition());
    top->transform().setLocalScale(spawnPoint->localScale());
    setLayerRecursively(*top, layers::Notification);
    model = top;
}

// The badge is the text's parent, so hiding it hides its background along with the number. Null
// when the text is not set or has no parent.
Transform* DisplaySelectedPlayer::badge() const {
    return text_displayNewCharacter ? text_displayNewCharacter->transform().parent() : nullptr;
}

void DisplaySelectedPlayer::start() {
    totalNewPlayers = 0;
    if (PlayerList* roster = PlayerList::instance.get())
        for (int n = 2; n <= roster->count(); ++n) {
            // The loaded statuses: a key never written means locked, not found.
            const std::vector<int>& stats = PlayerPresfManager::playersStatsValue.get();
            // Statuses are indexed by top number, counted from 1. With 3 entries, top 2 reads the
            // last one and top 3 gets -1, which is not counted.
            const int s = static_cast<std::size_t>(n) < stats.size() ? stats[static_cast<std::size_t>(n)] : -1;
            if (s >= PlayerStatsEnum::unlockedFromPlayerSelection && s <= PlayerStatsEnum::displayedUnlockedAlert)
                ++totalNewPlayers;
        }
    Transform* b = badge();
    if (b) b->gameObject().setActive(totalNewPlayers > 0);
    if (text_displayNewCharacter) text_displayNewCharacter->text = std::to_string(totalNewPlayers);
    if (totalNewPlayers == 0) {
        Tween::stop(&gameObject());
    } else if (b) {
        auto* wobble = b->gameObject().addComponent<WobbleEffect>();
        wobble->dur = 0.5f;
        wobble->wobbleAmount = 1.5f;
        // Must come before the two assignments below: shake reads effDelay and dur when called, so
        // this first wiggle still gets the fields' starting values.
        ShakeEffectRight();
    }
    // Every wiggle after the first starts at once and lasts a second.
    effDelay = 0;
    dur = 1;
}

// Snaps the badge to the given angle and lets it spring back to 0; the end of that tween starts
// the opposite side: 30, then -30, then 30 again.
void DisplaySelectedPlayer::shake(float fromDegrees, bool thenLeft) {
    Transform* b = badge();
    if (!b) return;
    b->setLocalEulerAngles(Vec3(0, 0, fromDegrees));
    Tween::rotateTo(b, Vec3(0), dur)
        .local()
        .delay(effDelay)
        .ease(Ease::OutElastic)
        .link(this)
        .onComplete([this, thenLeft] {
            if (thenLeft)
                ShakeEffectLeft();
            else
                ShakeEffectRight();
        });
}

void DisplaySelectedPlayer::ShakeEffectRight() {
    shake(wiggleDegrees, true);
}

void DisplaySelectedPlayer::ShakeEffectLeft() {
    shake(-wiggleDegrees, false);
}

} // namespace spin
