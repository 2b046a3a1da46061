/*
 * Drives transforms from coroutines that work out the elapsed fraction, apply it and yield once
 * per frame, then write the exact end value, which the loop alone never reaches because its
 * fraction stays below 1.
 */
#include "track/Blends.h"

#include "platform/core/Time.h"

namespace spin {

Routine playSwings(Ref<Transform> target, std::span<const Swing> swings, std::size_t first, bool loop) {
    if (swings.empty()) co_return;
    // The empty check above keeps this modulo from dividing by zero; with two swings, a first of 3
    // starts at index 1.
    for (std::size_t i = first % swings.size();;) {
        const Swing& s = swings[i];
        const float start = Time::time;
        while (Time::time < start + s.duration) {
            if (!target) co_return;
            const Quat from = s.fromCurrent ? target->rotation() : s.from;
            target->setRotation(math::lerp(from, s.to, (Time::time - start) / s.duration));
            co_await nextFrame();
        }
        if (!target) co_return;
        target->setRotation(s.to);
        if (s.waitAfter > 0) co_await waitSeconds(s.waitAfter);
        if (++i == swings.size()) {
            if (!loop) co_return;
            i = 0;
        }
    }
}

Routine blendPositionOver(Ref<Transform> target, Vec3 to, float duration) {
    const float start = Time::time;
    while (Time::time < start + duration) {
        if (!target) co_return;
        // The blend starts from the current position, so at half time it covers half of what is
        // left, not half of the original path.
        target->setPosition(math::lerp(target->position(), to, (Time::time - start) / duration));
        co_await nextFrame();
    }
    if (target) target->setPosition(to);
}

} // namespace spin
