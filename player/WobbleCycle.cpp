/*
 * Supplies the corner poses of a wobble cycle, the blend between two neighbouring corners, and a
 * routine that plays one such blend over time.
 */
#include "player/WobbleCycle.h"

#include "platform/core/Time.h"

namespace spin {

Vec3 WobbleCycle::pose(int step) const {
    switch (step) {
    case 0: return {0, 0, start};
    case 1: return {0, -22.5f * multiplier, left};
    case 2: return {0, -45.0f * multiplier, start};
    case 3: return {0, -67.5f * multiplier, right};
    default: return {0, -90.0f * multiplier, start};
    }
}

Quat WobbleCycle::at(int step, float t) const {
    // This blends orientations, not angles, so whole turns vanish: with multiplier 90 a step is
    // 2025 degrees, five turns and 225 degrees.
    return math::lerp(math::euler(pose(step)), math::euler(pose(step + 1)), t);
}

Routine wobbleStep(Ref<Transform> body, Quat from, Quat to, float length, Vec3 perFrame) {
    const float begin = Time::time;
    for (;;) {
        if (!body) co_return;
        // A step whose length the frames have covered (within float drift of the game clock) is over.
        const float elapsed = Time::time - begin;
        // Tested before the division, so a zero length ends at once and sets the final rotation.
        if (elapsed + 1e-4f >= length) break;
        const float t = elapsed / length;
        body->setLocalRotation(math::lerp(from, to, t));
        if (perFrame != Vec3(0)) body->setLocalPosition(body->localPosition() + perFrame);
        co_await nextFrame();
    }
    if (body) body->setLocalRotation(to);
}

} // namespace spin
