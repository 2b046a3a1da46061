/*
 * Turns an object a little each frame about one of its axes, with the signed angle that start()
 * picks from the sense flags.
 */
#include "track/AxisRotationScript.h"

#include "core/GameManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace spin {

// The angles are settled once here, so later edits to rotateAngle do not reach update().
void AxisRotationScript::start() {
    if (clockWiseDirection) clockWiseRotation = rotateAngle;
    if (antiClockWiseDirection) antiClockWiseRotation = -rotateAngle;
}

void AxisRotationScript::update() {
    if (GameManager* gm = GameManager::instance.get(); gm && gm->gameOverFlag) return;
    // Exactly one axis flag and exactly one sense flag turn the prop.
    if (clockWiseDirection == antiClockWiseDirection) return;
    if (static_cast<int>(rotateInX) + static_cast<int>(rotateInY) + static_cast<int>(rotateInZ) != 1) return;
    // With the defaults, 90 * 3 is 270 degrees per second, or 5.4 degrees in a 0.02 s frame.
    const float degrees =
        (clockWiseDirection ? clockWiseRotation : antiClockWiseRotation) * Time::deltaTime * rotateSpeed;
    transform().rotate(Vec3(rotateInX ? degrees : 0, rotateInY ? degrees : 0, rotateInZ ? degrees : 0));
}

} // namespace spin
