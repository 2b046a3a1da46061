/*
 * Swings its own object between tilted poses in an endless loop. start() settles the angles and
 * the opening pose, then builds the swing tables from those angles, and only then starts a routine
 * that plays one of them. The order matters, because a table holds finished rotations: an angle
 * changed later counts only after buildSwings() runs again.
 */
#include "track/NewHammerEffect.h"

#include "platform/core/Transform.h"

namespace spin {

void NewHammerEffect::start() {
    Transform& t = transform();
    if (rotateLeft) {
        rotateAngleLeft = 40;
        t.setRotation(eulerQ(0, 0, -40));
    }
    if (rotateRight) {
        rotateAngleRight = 40;
        t.setRotation(eulerQ(0, 180, -40));
    }
    // Either one-sided flag overrules pingPong, so the ping cycle never competes with them for the
    // transform.
    const bool ping = pingPong && !rotateLeft && !rotateRight;
    if (ping) {
        rotateAngleLeft = 40;
        t.setRotation(eulerQ(0, 0, -40));
        pingRotateAngleRight = -125;
    }
    buildSwings();
    if (rotateLeft) startRoutine(HammerDownLeft());
    if (rotateRight) startRoutine(HammerDownRight());
    if (ping) startRoutine(PingHammerDownLeft());
}

void NewHammerEffect::buildSwings() {
    const Quat up = eulerQ(0, 0, -40);
    // With the angle at 40 this swings 80 degrees in 0.5 s, holds 1.2 s, returns in 1 s and holds
    // 0.3 s: a 3 s cycle. The closing `true` blends from the current rotation.
    left_ = {Swing{up, eulerQ(0, 0, rotateAngleLeft), 0.5f, 1.2f, true},
             Swing{eulerQ(0, 0, rotateAngleLeft), up, 1.0f, 0.3f}};
    // A yaw of -180 faces the same way as 180, so the first swing begins at the pose start() has
    // set.
    right_ = {Swing{eulerQ(0, -180, -40), eulerQ(0, 180, rotateAngleRight), 0.35f, 1.2f},
              Swing{eulerQ(0, 180, rotateAngleRight), eulerQ(0, -180, -40), 1.0f, 0.3f}};
    // To one side, back, to the other side, back. timeSpeed sets both holds and both returns, so a
    // value of 1 gives 0.5 + 0.35 + 4 = 4.85 s a cycle.
    ping_ = {Swing{up, eulerQ(0, 0, rotateAngleLeft), 0.5f, timeSpeed, true},
             Swing{eulerQ(0, 0, rotateAngleLeft), up, timeSpeed, 0},
             Swing{up, eulerQ(0, 0, pingRotateAngleRight), 0.35f, timeSpeed},
             Swing{eulerQ(0, 0, pingRotateAngleRight), up, timeSpeed, 0}};
}

// Each entry point starts the cycle at its own swing; the reverse ones take
// their duration, as the swing they stand for does.
Routine NewHammerEffect::HammerDownLeft() {
    return playSwings(Ref<Transform>(&transform()), left_, 0, true);
}
Routine NewHammerEffect::ReverseHammerDownLeft(float seconds) {
    // Stored in the member table, so the new duration holds for later laps too, until the tables
    // are rebuilt.
    left_[1].duration = seconds;
    return playSwings(Ref<Transform>(&transform()), left_, 1, true);
}
Routine NewHammerEffect::HammerDownRight() {
    return playSwings(Ref<Transform>(&transform()), right_, 0, true);
}
Routine NewHammerEffect::ReverseHammerDownRight(float seconds) {
    right_[1].duration = seconds;
    return playSwings(Ref<Transform>(&transform()), right_, 1, true);
}
Routine NewHammerEffect::PingHammerDownLeft() {
    return playSwings(Ref<Transform>(&transform()), ping_, 0, true);
}
Routine NewHammerEffect::PingReverseHammerDownLeft(float seconds) {
    ping_[1].duration = seconds;
    return playSwings(Ref<Transform>(&transform()), ping_, 1, true);
}
Routine NewHammerEffect::PingHammerDownRight() {
    return playSwings(Ref<Transform>(&transform()), ping_, 2, true);
}
Routine NewHammerEffect::PingReverseHammerDownRight(float seconds) {
    // Index 3 is the last swing, so after it the loop goes on with index 0, towards the left
    // angle.
    ping_[3].duration = seconds;
    return playSwings(Ref<Transform>(&transform()), ping_, 3, true);
}

} // namespace spin
