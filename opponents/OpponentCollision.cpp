/*
 * Latches the first contact between the player and an opponent in the collision callback; from
 * then on update acts on the latch.
 */
#include "opponents/OpponentCollision.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace spin {

void OpponentCollision::onCollisionEnter(const Collision& c) {
    if (!gameObject().compareTag("Player") || !c.gameObject || !c.gameObject->compareTag("Opponent")) return;
    if (oppCollidedFlag) return;
    oppCollidedFlag = true;
    Log::info("OpponentCollided");
}

void OpponentCollision::update() {
    if (!oppCollidedFlag) return;
    // In Impulse mode each call changes the velocity at once by 5 divided by the mass.
    if (auto* body = gameObject().getComponent<Rigidbody>()) body->addForce(Vec3(5, 0, 5), ForceMode::Impulse);
}

} // namespace spin
