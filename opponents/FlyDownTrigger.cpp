/*
 * Gives an entering opponent the road height and raises its isTriggered, leaving the descent to
 * its OppMoveDownLerp; without that component or a road point, only the log line is written.
 */
#include "opponents/FlyDownTrigger.h"

#include "opponents/OppMoveDownLerp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace spin {

void FlyDownTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Opponent") || !gameObject().compareTag("FlyDownTrigger")) return;
    Log::info("isTriggered");
    auto* down = other.gameObject().getComponent<OppMoveDownLerp>();
    if (!down || !roadToLerp) return;
    down->isTriggered = true;
    down->roadPosy = roadToLerp->position().y;
}

} // namespace spin
