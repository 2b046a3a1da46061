/*
 * Adds or removes a rigid body on an entering opponent, chosen by the volume's own tag, and fires
 * once, since nothing here clears triggerRgFlag.
 */
#include "opponents/OpponentRigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace spin {

void OpponentRigidbody::onTriggerEnter(Collider& other) {
    GameObject& entering = other.gameObject();
    if (!entering.compareTag("Opponent") || triggerRgFlag) return;
    if (gameObject().compareTag("AddRigidbody")) {
        triggerRgFlag = true;
        oppYPos = entering.transform().position().y;
        auto* body = entering.getComponent<Rigidbody>();
        // An existing body is kept; only its constraints change, so the opponent can move but not
        // turn.
        if (!body) body = entering.addComponent<Rigidbody>();
        body->setConstraints(FreezeRotation);
    } else if (gameObject().compareTag("RemoveRigidbody")) {
        triggerRgFlag = true;
        if (auto* body = entering.getComponent<Rigidbody>()) destroy(body);
    }
}

} // namespace spin
