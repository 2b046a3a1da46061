/*
 * Local values are copied, so the two match in world space only under matching parents; without a
 * target nothing moves.
 */
#include "camera/FollowTarget.h"

#include "platform/core/Transform.h"

namespace spin {

void FollowTarget::update() {
    if (Transform* t = target.get()) {
        transform().setLocalPosition(t->localPosition());
        transform().setLocalRotation(t->localRotation());
    }
}

} // namespace spin
