/*
 * Polls isDead each frame and hides the plate while it is set; nothing here shows it again.
 */
#include "player/NamePlateKeeper.h"

#include "platform/core/GameObject.h"
#include "player/MovementController.h"

namespace spin {

void NamePlateKeeper::lateUpdate() {
    GameObject* p = plate.get();
    const MovementController* mc = top.get();
    if (p && mc && mc->isDead && p->activeSelf()) p->setActive(false);
}

} // namespace spin
