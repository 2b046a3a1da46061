/*
 * Looks up the Animation once in start and replays its clip on each player entry; without an
 * object or component, entries do nothing.
 */
#include "track/TriggerAnimationScript.h"

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace spin {

void TriggerAnimationScript::start() {
    if (animObject) anim = animObject->getComponent<Animation>();
}

void TriggerAnimationScript::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (Animation* a = anim.get()) a->play("CardAnim");
}

} // namespace spin
