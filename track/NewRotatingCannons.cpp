#include "track/NewRotatingCannons.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "track/Blends.h"

namespace spin {

void NewRotatingCannons::start() {
    if (clockWiseDirection) clockRotation = -180;
    if (antiClockWiseDirection) clockRotation = 180;
    startRoutine(Rotate180());
}

Routine NewRotatingCannons::Rotate180() { return cycle(true); }
Routine NewRotatingCannons::ResetRotation() { return cycle(false); }

Routine NewRotatingCannons::cycle(bool halfTurn) {
    for (;; halfTurn = !halfTurn) {
        // Each frame covers a fraction of what is left, so the turn is still
        // short of its target after 1.1 s and then jumps the rest.
        const Quat target = halfTurn ? eulerQ(0, clockRotation, 0) : math::identity();
        const float start = Time::time;
        while (Time::time < start + 1.1f) {
            transform().setRotation(math::lerp(transform().rotation(), target, rotateSpeed * Time::deltaTime));
            co_await nextFrame();
        }
        if (halfTurn) {
            transform().setRotation(eulerQ(0, -clockRotation, 0));
            co_await waitSeconds(0.2);
        } else {
            co_await waitSeconds(0.2);
            transform().setRotation(math::identity());
        }
    }
}

} // namespace spin
