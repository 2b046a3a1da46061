/*
 * Filters trigger contacts by tag and records a fatal one in two static flags, the rider's own and
 * the top's, for other code to read.
 */
#include "player/CharacterCollision.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "player/LattuCollision.h"

namespace spin {

bool CharacterCollision::isFatal(const Collider& other) {
    const GameObject& g = other.gameObject();
    return g.compareTag("dead") || g.compareTag("ground");
}

void CharacterCollision::start() {
    isCharacterHit = false;
}

void CharacterCollision::onTriggerEnter(Collider& other) {
    if (!isFatal(other)) return;
    isCharacterHit = true;
    LattuCollision::isLattuHit = true;
    Log::info("Collided with : " + other.gameObject().name);
}

// Raises both flags again while the overlap lasts, so clearing them mid-contact does not stick;
// only the enter handler logs.
void CharacterCollision::onTriggerStay(Collider& other) {
    if (!isFatal(other)) return;
    isCharacterHit = true;
    LattuCollision::isLattuHit = true;
}

} // namespace spin
