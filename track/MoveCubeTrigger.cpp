/*
 * Drives `droppingCube` in one of three ways when the player enters: drops are handed to the tween
 * library, slides run as routines of this component, and cannon and hammer volumes merely enable a
 * component that already sits on the cube. Only the drop is guarded by `triggered`, which a timed
 * routine clears again.
 */
#include "track/MoveCubeTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "track/Blends.h"
#include "track/HammerCannons.h"
#include "track/HammerEffect.h"
#include "track/RotatingCannons.h"
#include "track/RotatingCannonsRoutine.h"

namespace spin {

void MoveCubeTrigger::start() {
    triggered = false;
}

void MoveCubeTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    const GameObject& self = gameObject();
    if (self.compareTag("Hurdles")) {
        if (triggered) return;
        drop();
    } else if (self.compareTag("RotatingCannons")) {
        // The two cannon tags split on cannonMotion: this one acts only while it is clear, the
        // next only while it is set, so a volume whose tag and flag disagree does nothing.
        if (!cannonMotion) enableOnCube<RotatingCannons>();
    } else if (self.compareTag("CustomizedRotatingCannons")) {
        if (cannonMotion) enableOnCube<RotatingCannonsRoutine>();
    } else if (self.compareTag("MovingCylinders")) {
        // No guard: every entry starts one more slide on the same object.
        startRoutine(cylinderMotion ? MovingLeftCylinder() : MovingCylinder());
    } else if (self.compareTag("RollingGuage")) {
        startRoutine(MovingRollingGuage());
    } else if (self.compareTag("180RC")) {
        enableOnCube<HammerCannons>();
    } else if (self.compareTag("HammerCannons")) {
        enableOnCube<HammerEffect>();
    }
}

template <class T>
void MoveCubeTrigger::enableOnCube() {
    if (!droppingCube) return;
    if (T* c = droppingCube->gameObject().getComponent<T>()) c->setEnabled(true);
}

void MoveCubeTrigger::drop() {
    triggered = true;
    if (droppingCube) {
        const Vec3 p = droppingCube->position();
        if (!newArrangement) {
            // Each axis left at -999 takes the cube's present coordinate: from (2, 9, 4) with only
            // yRange set, to 1, the target is (2, 1, 4).
            const Vec3 to(xRange == keep ? p.x : xRange, yRange == keep ? p.y : yRange, zRange == keep ? p.z : zRange);
            Tween::moveTo(droppingCube, to, fallingTime);
        } else {
            const Vec3 lp = droppingCube->localPosition();
            // Here yRange is used as a literal local height, without the `keep` test.
            Tween t = Tween::moveTo(droppingCube, Vec3(lp.x, yRange, lp.z), fallingTime).local().ease(effectType);
            if (usePingPong) t.loops(-1, Loop::PingPong);
        }
    }
    startRoutine(resetFlag());
}

// Entries during these three seconds are ignored, which keeps a second drop from starting over the
// first.
Routine MoveCubeTrigger::resetFlag() {
    co_await waitSeconds(3);
    triggered = false;
}

Routine MoveCubeTrigger::MovingCylinder() {
    if (!droppingCube) return Routine();
    const Vec3 p = droppingCube->position();
    return blendPositionOver(droppingCube, Vec3(xRange, p.y, p.z), cylinderEndTime);
}

Routine MoveCubeTrigger::MovingRollingGuage() {
    return MovingCylinder();
}

Routine MoveCubeTrigger::MovingLeftCylinder() {
    return endlessSlide(true);
}

Routine MoveCubeTrigger::MovingRightCylinder() {
    return endlessSlide(false);
}

Routine MoveCubeTrigger::endlessSlide(bool leftFirst) {
    for (bool left = leftFirst;; left = !left) {
        if (!droppingCube) co_return;
        const float start = Time::time;
        // Read afresh for each leg, so a leg keeps the height and depth the cube has when it
        // begins.
        const Vec3 p = droppingCube->position();
        const Vec3 to(left ? xRangeLeft : xRangeRight, p.y, p.z);
        while (Time::time < start + cylinderEndTime) {
            // The cube may be destroyed during the wait below, so it is checked again after each
            // resumption.
            if (!droppingCube) co_return;
            // Each step closes a share of the remaining gap, 4% at rate 2 and a 0.02 s frame, so
            // the slide slows as it nears the end and needs the exact placement after the loop.
            droppingCube->setPosition(math::lerp(droppingCube->position(), to, Time::deltaTime * motionSpeed));
            co_await waitSeconds(0.01);
        }
        if (!droppingCube) co_return;
        droppingCube->setPosition(to);
    }
}

} // namespace spin
