/*
 * Places the rig behind the target at an eased heading and height, then looks at it.
 */
#include "camera/TempFollowScript.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace spin {

void TempFollowScript::lateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    const float dt = Time::deltaTime;
    const float heading = math::lerpAngle(transform().eulerAngles().y, t->eulerAngles().y, rotationDamping * dt);
    const float y = math::lerp(transform().position().y, t->position().y + height, heightDamping * dt);
    Vec3 p = t->position() - math::euler(0, heading, 0) * Vec3(0, 0, 1) * distance;
    p.y = y;
    transform().setPosition(p);
    // Comes after the move, and sets the yaw from which the next frame's heading ease starts.
    transform().lookAt(*t);
}

} // namespace spin
