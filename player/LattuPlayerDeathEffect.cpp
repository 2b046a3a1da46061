/*
 * Plays the death of the top as one chain of coroutines: rotateLattu() widens the tilt after each
 * cycle, levels the body at the limit, and then waits for fallLattu(), which tips the parent
 * instead of the body.
 */
#include "player/LattuPlayerDeathEffect.h"

#include "player/WobbleCycle.h"

namespace spin {

void LattuPlayerDeathEffect::start() {
    RightRotateAngle = 12;
    LeftRotateAngle = -12;
    startRoutine(rotateLattu());
}

Routine LattuPlayerDeathEffect::rotateLattu() {
    Ref<Transform> body = &transform();
    for (;;) {
        if (lattuVelocity > 0) {
            // The rocking grows by a degree per cycle until the top falls over.
            LeftRotateAngle -= 1;
            RightRotateAngle += 1;
            // From 12 degrees the first cycle plays at 12 and the thirteenth at 24; the next pass
            // reaches 25 and starts the fall without another cycle.
            if (LeftRotateAngle <= -25 || RightRotateAngle >= 25) {
                LeftRotateAngle = -25;
                RightRotateAngle = 25;
                speedAchieved = true;
                transform().setLocalRotation(math::euler(0, 0, StartRotation));
                co_await fallLattu();
                co_return;
            }
        }
        const WobbleCycle cycle{rotationMultiplier, LeftRotateAngle, RightRotateAngle, StartRotation};
        for (int step = 0; step < 4; ++step) co_await wobbleStep(body, cycle.at(step, 0), cycle.at(step, 1), endTime);
        if (!speedAchieved) lattuVelocity += 1;
    }
}

Routine LattuPlayerDeathEffect::fallLattu() {
    Transform* parent = transform().parent();
    // A body without a parent has nothing to tip, so the sequence ends level.
    if (!parent) co_return;
    Ref<Transform> p = parent;
    // The lurches are per frame, so they are larger at higher frame rates (intended).
    co_await wobbleStep(p, math::euler(0, 0, 0), math::euler(30, 0, 30), endTime);
    // Every step begins at the angles where the previous one ended, which avoids a visible snap.
    co_await wobbleStep(p, math::euler(30, 0, 30), math::euler(30, 0, 0), endTime, Vec3(0.3f, 0, 0.5f));
    co_await wobbleStep(p, math::euler(30, 0, 0), math::euler(30, 0, -30), endTime, Vec3(-0.3f, 0, -0.5f));
    co_await wobbleStep(p, math::euler(30, 0, -30), math::euler(25, 0, -15), endTime);
}

} // namespace spin
