/*
 * Adds speed times the smoothed frame time to x, leaving y and z alone.
 */
#include "camera/ChaseCamera.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace spin {

void ChaseCamera::update() {
    Vec3 p = transform().position();
    p.x += speed * Time::smoothDeltaTime;
    transform().setPosition(p);
}

} // namespace spin
