#include "track/SideRolling.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace spin {

void SideRolling::update() {
    Transform& t = transform();
    t.translate(direction * speed * Time::deltaTime, Space::World);
    const float x = t.position().x;
    if (x <= leftRange) direction = Vec3(1, 0, 0);
    if (x >= rightRange) direction = Vec3(-1, 0, 0);
    // The sense of turning stays the same whichever way it travels.
    t.rotate(Vec3(0, 0, Time::deltaTime * rotateSpeed * 45));
}

} // namespace spin
