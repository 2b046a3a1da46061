/*
 * Drifts the object in world space, with the side fixed by the x stored in start(), so its later
 * position cannot change its direction.
 */
#include "player/LattuRotPos.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace spin {

void LattuRotPos::start() {
    tempPos = transform().position();
}

void LattuRotPos::update() {
    // A start at exactly 0 has no side, so nothing moves.
    if (tempPos.x == 0) return;
    const float dt = Time::deltaTime;
    const bool toRight = tempPos.x > 0;
    transform().translate((toRight ? right : left) * moveSpeed * dt + forward * moveSpeed * dt, Space::World);
    if (Transform* spinner = transform().childCount() > 3 ? transform().child(3) : nullptr)
        spinner->rotate(Vec3(0, 1, 0), (toRight ? -90.0f : 90.0f) * moveSpeed * dt, Space::Self);
}

} // namespace spin
