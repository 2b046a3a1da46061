/*
 * Shows on a badge how many tops have a status in the newly unlocked range, and keeps the badge
 * swinging while that count is above zero. The count is taken once, in start(). After that each
 * finished swing starts the opposite one, so the motion carries on without an update().
 */
#include "opponents/DisplayPlayerNumber.h"

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "roster/PlayerList.h"
#include "roster/PlayerPresfManager.h"

namespace spin {
namespace {
constexpr float swingDegrees = 30;
} // namespace

int DisplayPlayerNumber::newTopsCount() {
    PlayerList* roster = PlayerList::instance.get();
    if (!roster) return 0;
    const std::vector<int>& stats = PlayerPresfManager::playersStatsValue.get();
    int n = 0;
    for (int j = 2; j <= roster->count(); ++j) {
        // The status list is indexed by roster number, and the loop starts at 2, so number 1 is
        // never counted. With five tops and a list of three entries, numbers 3 to 5 read as
        // locked.
        const auto at = static_cast<std::size_t>(j);
        // A status never loaded counts as locked.
        const int s = at < stats.size() ? stats[at] : PlayerStatsEnum::locked;
        // This range test depends on the order of the enum's values.
        if (s >= PlayerStatsEnum::unlockedFromPlayerSelection && s <= PlayerStatsEnum::displayedUnlockedAlert) ++n;
    }
    return n;
}

Transform* DisplayPlayerNumber::badge() const {
    return text_displayNewCharacter ? text_displayNewCharacter->transform().parent() : nullptr;
}

void DisplayPlayerNumber::start() {
    if (!PlayerList::instance) return;
    const int n = newTopsCount();
    if (Transform* b = badge()) b->gameObject().setActive(n > 0);
    if (text_displayNewCharacter) text_displayNewCharacter->text = std::to_string(n);
    if (n <= 0) {
        Tween::stop(&gameObject());
        return;
    }
    ShakeEffectRight();
}

void DisplayPlayerNumber::swing(float fromDegrees, bool thenLeft) {
    Transform* b = badge();
    if (!b) return;
    // The tilt is set at once and then eased back to upright: 30 to 0, next -30 to 0, and so on.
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
    // The first swing snaps upright at once; the later ones take their time.
    dur = 1;
    effDelay = 1;
}

void DisplayPlayerNumber::ShakeEffectRight() {
    swing(swingDegrees, true);
}

void DisplayPlayerNumber::ShakeEffectLeft() {
    swing(-swingDegrees, false);
}

} // namespace spin
