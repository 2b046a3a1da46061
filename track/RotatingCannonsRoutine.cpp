/*
 * Four swings are built once from the heading flags and then played on the component's own object.
 * The four transition routines share that table and differ only in the swing index they pass.
 */
#include "track/RotatingCannonsRoutine.h"

#include "platform/core/Transform.h"

namespace spin {

void RotatingCannonsRoutine::start() {
    if (RightRotation) StartRotation = 180;
    if (LeftRotation) StartRotation = 360;
    clockwiseAngle = 90;
    AntiClockwiseAngle = -90;
    // The side headings are absolute, not offsets from rest, yet both lie a quarter turn away:
    // with rest at 180, the heading -90 equals 270.
    const Quat rest = eulerQ(0, StartRotation, 0);
    const Quat anti = eulerQ(0, AntiClockwiseAngle, 0);
    const Quat clock = eulerQ(0, clockwiseAngle, 0);
    sweep_ = {Swing{rest, anti, endTime, 0}, Swing{anti, rest, endTime, 0}, Swing{rest, clock, endTime, 0},
              Swing{clock, rest, endTime, 0}};
    startRoutine(FirstTransition());
}

Routine RotatingCannonsRoutine::FirstTransition() {
    return playSwings(Ref<Transform>(&transform()), sweep_, 0, true);
}
Routine RotatingCannonsRoutine::SecondTransition() {
    return playSwings(Ref<Transform>(&transform()), sweep_, 1, true);
}
Routine RotatingCannonsRoutine::ThirdTransition() {
    return playSwings(Ref<Transform>(&transform()), sweep_, 2, true);
}
Routine RotatingCannonsRoutine::FourthTransition() {
    return playSwings(Ref<Transform>(&transform()), sweep_, 3, true);
}

} // namespace spin
