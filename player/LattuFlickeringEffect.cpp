/*
 * A coroutine started in start() does all the work here: it plays cycles of four wobble steps,
 * narrows both tilt angles between cycles, and disables the component once the angles would cross
 * level.
 */
#include "player/LattuFlickeringEffect.h"

#include "player/WobbleCycle.h"

namespace spin {

void LattuFlickeringEffect::start() {
    StartRotation = 0;
    if (isOpponent) {
        RightRotateAngle = 7;
        LeftRotateAngle = -7;
    } else if (isBoss) {
        RightRotateAngle = 15;
        LeftRotateAngle = -15;
    } else {
        RightRotateAngle = 10;
        LeftRotateAngle = -10;
    }
    startRoutine(rotateLattu());
}

Routine LattuFlickeringEffect::rotateLattu() {
    Ref<Transform> body = &transform();
    for (;;) {
        if (lattuVelocity > 0) {
            // The rocking dies away by a degree per cycle.
            LeftRotateAngle += 1;
            RightRotateAngle -= 1;
            // The first cycle keeps the full angles. From 10 degrees, the eleventh cycle plays at
            // 0 and the next pass reaches -1, so the wobble ends after 11 cycles.
            if (LeftRotateAngle > 0 || RightRotateAngle < 0) {
                LeftRotateAngle = RightRotateAngle = 0;
                speedAchieved = true;
                setEnabled(false);
                transform().setLocalRotation(math::euler(0, 0, StartRotation));
                co_return;
            }
        }
        const WobbleCycle cycle{rotationMultiplier, LeftRotateAngle, RightRotateAngle, StartRotation};
        for (int step = 0; step < 4; ++step) co_await wobbleStep(body, cycle.at(step, 0), cycle.at(step, 1), endTime);
        if (!speedAchieved) lattuVelocity += 1;
    }
}

} // namespace spin
