/*
 * Fixes a signed rate for each chosen sense in start and applies it to both parts every frame.
 */
#include "track/RotatingCannons.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace spin {

void RotatingCannons::start() {
    if (rotateLeft) rotateAngleLeft = 90;
    if (rotateRight) rotateAngleRight = -90;
}

void RotatingCannons::update() {
    if (rotateLeft) turn(rotateAngleLeft);
    if (rotateRight) turn(rotateAngleRight);
}

// A rate of 90 turns the cube 90 degrees a second and, at rotateSpeed 2, the handle 180.
void RotatingCannons::turn(float rate) {
    if (rotatingCube) rotatingCube->rotate(Vec3(rate * Time::deltaTime, 0, 0));
    if (cannonHandle) cannonHandle->rotate(Vec3(0, rate * rotateSpeed * Time::deltaTime, 0));
}

} // namespace spin
