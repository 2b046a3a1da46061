#include "track/RotatingRollingGuage.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace spin {

void RotatingRollingGuage::start() {
    if (rotateLeft) rotateAngleLeft = 90;
    if (rotateRight) rotateAngleRight = -90;
}

void RotatingRollingGuage::update() {
    // Both senses apply when both flags are set, and cancel.
    if (rotateLeft) transform().rotate(Vec3(rotateAngleLeft * rotateSpeed * Time::deltaTime, 0, 0));
    if (rotateRight) transform().rotate(Vec3(rotateAngleRight * rotateSpeed * Time::deltaTime, 0, 0));
}

} // namespace spin
