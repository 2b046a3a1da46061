#pragma once
// The wobble with which a top spins up or dies: one cycle is four steps of
// equal length; the body turns about its vertical axis in quarter steps of
// 90 x multiplier degrees while its tilt rocks from the start angle to the
// left angle, back, to the right angle and back. Shared by
// LattuFlickeringEffect and LattuPlayerDeathEffect.
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

namespace spin {

struct WobbleCycle {
    float multiplier = 90; // degrees of turn per cycle / 90
    float left = 0;        // tilt at the end of step 1 (degrees about z)
    float right = 0;       // tilt at the end of step 3
    float start = 0;       // tilt at the start and after steps 2 and 4

    // Euler angles at the start of step (0..3); step 4 is the end of the cycle.
    Vec3 pose(int step) const;
    // Rotation within step (0..3) at fraction t (0..1) of it.
    Quat at(int step, float t) const;
};

// One timed step: every frame the local rotation of `body` is the normalised
// blend from `from` to `to` by the share of `length` seconds (game time) gone,
// and `perFrame` is added to its local position; at the end `to` is set exactly.
Routine wobbleStep(Ref<Transform> body, Quat from, Quat to, float length, Vec3 perFrame = Vec3(0));

} // namespace spin
