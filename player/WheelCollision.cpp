/*
 * Latches a fatal touch in a flag shared by all instances: leaving the trigger does not lower it,
 * only start does here.
 */
#include "player/WheelCollision.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace spin {

void WheelCollision::start() {
    isWheelHit = false;
}

void WheelCollision::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("dead")) isWheelHit = true;
}

void WheelCollision::onTriggerStay(Collider& other) {
    if (other.gameObject().compareTag("dead")) isWheelHit = true;
}

} // namespace spin
