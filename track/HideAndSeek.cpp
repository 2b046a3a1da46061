/*
 * Trigger entry sets hitFlag, which gates the blend in update; nothing in this class clears it, so
 * one entry is enough.
 */
#include "track/HideAndSeek.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace spin {

void HideAndSeek::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Player") && gameObject().compareTag("HideAndSeek")) hitFlag = true;
}

void HideAndSeek::update() {
    if (!hitFlag) return;
    // Share of the remaining turn covered this frame: 2 * 0.02 s gives 0.04, so the objects slow
    // as they near their angles.
    const float f = RotationSpeed * Time::deltaTime;
    auto turn = [f](Transform* t, float z) {
        if (t) t->setRotation(math::lerp(t->rotation(), math::euler(0, 0, z), f));
    };
    turn(object1.get(), obj1RotZ);
    turn(object2.get(), obj2RotZ);
    turn(object3.get(), obj3RotZ);
}

} // namespace spin
