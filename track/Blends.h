#pragma once
// Timed blends shared by the hazards: one step per frame on game time, so the
// global time scale slows them. A swing table is played by one routine that
// loops over it, so a hazard that swings for the whole level allocates only
// when it starts.
#include <span>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

namespace spin {

// One swing of a driven transform's world rotation.
struct Swing {
    Quat from{1, 0, 0, 0};
    Quat to{1, 0, 0, 0};
    float duration = 1;       // seconds of game time
    float waitAfter = 0;      // seconds held at `to` before the next swing
    bool fromCurrent = false; // blend afresh from wherever the transform is each frame
};

// Plays `swings` from index `first` on `target`; with `loop` it starts over
// after the last one, otherwise it ends there. Ends when the target is gone.
// The table must outlive the routine (hazards keep theirs as members).
Routine playSwings(Ref<Transform> target, std::span<const Swing> swings, std::size_t first, bool loop);

// Moves `target` (world position) by the elapsed-fraction blend towards `to`
// over `duration` seconds, then sets `to` exactly.
Routine blendPositionOver(Ref<Transform> target, Vec3 to, float duration);

// Euler degrees (x, y, z) to a rotation.
inline Quat eulerQ(float x, float y, float z) {
    return math::euler(Vec3(x, y, z));
}

} // namespace spin
