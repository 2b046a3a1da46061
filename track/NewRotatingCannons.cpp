#include "track/NewRotatingCannons.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "track/Blends.h"

namespace spin {

void NewRotatingCannons::start() {
    if (clockWiseDirection) clockRotation = -180;
    if (antiClockWiseDirection) clockRotation = 180;
    startRoutine(Rotate180());
}

Routine NewRotatingCannons::Rotate180() {
    return cycle(true);
}
Routine NewRotatingCannons::ResetRotation() {
    return cycle(false);
}

Routine NewRotatingCannons::cycle(bool halfTurn) {
    for (;; halfTurn = !halfTurn) {
        // Each frame covers a fraction of what is left, so the turn is still
        // short of its target after 1.1 s and then jumps the rest.
        Quat target = halfTurn ? eulerQ(0, clockRotation, 0) : math::identity();
        // A half turn lies exactly opposite the rest pose; rounding leaves its
        // w a hair below 0, which would flip the blend the other way round.
        // Clearing it keeps the sense the sign of clockRotation gives.
        if (std::fabs(target.w) < 1e-6f) target.w = 0;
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
