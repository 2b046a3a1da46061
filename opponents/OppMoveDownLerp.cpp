#include "opponents/OppMoveDownLerp.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace spin {

void OppMoveDownLerp::update() {
    if (!isTriggered) return;
    Transform* root = transform().parent();
    if (!root) return;
    const Vec3 p = root->position();
    toPos = Vec3(p.x, roadPosy + 3, p.z);
    root->setPosition(math::lerp(p, toPos, Time::deltaTime));
    // The first waiting routine ends the descent 2.3 s after it began; the
    // later ones only clear a flag that is already clear. One routine per
    // frame would allocate every frame, so only the first is started.
    if (pendingEnds_ == 0) {
        ++pendingEnds_;
        startRoutine(endDescent());
    }
}

Routine OppMoveDownLerp::endDescent() {
    co_await waitSeconds(2.3);
    isTriggered = false;
    --pendingEnds_;
}

} // namespace spin
