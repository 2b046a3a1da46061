/*
 * Gives each chosen sense a signed rate in start and turns the handle by it every frame.
 */
#include "track/RotatingHammer.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace spin {

void RotatingHammer::start() {
    if (rotateLeft) rotateAngleLeft = 90;
    if (rotateRight) rotateAngleRight = -90;
}

void RotatingHammer::update() {
    if (!cannonHandle) return;
    // 90 * 2 makes 180 degrees a second; with both flags set the two turns cancel.
    if (rotateLeft) cannonHandle->rotate(Vec3(rotateAngleLeft * rotateSpeed * Time::deltaTime, 0, 0));
    if (rotateRight) cannonHandle->rotate(Vec3(rotateAngleRight * rotateSpeed * Time::deltaTime, 0, 0));
}

} // namespace spin
