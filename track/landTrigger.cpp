/*
 * A player entry shifts the parent, and this volume with it, one leap along world z, then further
 * entries are ignored for a second.
 */
#include "track/landTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/physics/Collider.h"

namespace spin {

void landTrigger::start() {
    moving = false;
}

void landTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || moving) return;
    moving = true;
    if (Transform* land = transform().parent()) land->translate(Vec3(0, 0, leap), Space::World);
    invoke([this] { moving = false; }, 1.0f);
}

} // namespace spin
