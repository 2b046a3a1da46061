/*
 * Turns the handle every frame at signed rates that start() sets for the enabled sides.
 */
#include "track/HammerCannons.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace spin {

void HammerCannons::start() {
    if (rotateLeft) rotateAngleLeft = 90;
    if (rotateRight) rotateAngleRight = -90;
}

void HammerCannons::update() {
    if (!cannonHandle) return;
    if (rotateLeft) cannonHandle->rotate(Vec3(0, 0, rotateAngleLeft * Time::deltaTime * speedToRotate));
    // One side alone gives 180 degrees per second at the default speed; both together cancel out.
    if (rotateRight) cannonHandle->rotate(Vec3(0, 0, rotateAngleRight * Time::deltaTime * speedToRotate));
}

} // namespace spin
