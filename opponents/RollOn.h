#pragma once
// The dash volume of an opponent (tag "Opponent"). Every entry of the
// player's top is a dash: the player takes the opponent's race position, the
// opponent drops one place and is knocked off the track sideways and
// forward, the camera rolls, a hit sound plays and oppRollOnFlag is raised
// for 0.7 s of game time for the components that react to a dash.
//
// The dash reads other components only through their instances and class
// flags: a level without a rank board, position keeper, camera or sound
// manager still dashes, it just has nothing to update there.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Statics.h"
#include "platform/math/Math.h"

namespace spin {

class OpponentMovement;
class Transform;

class RollOn : public Component {
public:
    // The most recently created RollOn.
    static inline Ref<RollOn> instance;
    // A dash happened less than 0.7 s of game time ago; cleared whenever a RollOn is created.
    static inline Static<bool> oppRollOnFlag{false};
    // Dashes since the process started: a reader that keeps the last count it
    // saw meets every dash, also one that comes while the flag is still up.
    static inline Static<int> dashCount{0};

    bool rollFlag = false;     // dashed: flying off the track
    bool dirLeftFlag = false;  // knocked toward -x (the player came from its right)
    bool dirRightFlag = false; // knocked toward +x
    Vec3 sideDirectionRight{1, 0, 0};
    Vec3 sideDirectionLeft{-1, 0, 0};
    Vec3 forwardDirection{0, 0, 3};
    Ref<Transform> sparkParticle; // hidden before the first frame; nothing shows it
    bool UINameFlag = false;      // set at a dash
    Ref<OpponentMovement> oppMov; // the opponent root's movement

    // Seconds of game time oppRollOnFlag stays raised after a dash.
    static constexpr float flagSeconds = 0.7f;
    // Beyond this |x| a knocked opponent is taken off the track.
    static constexpr float offTrackX = 100;

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    // An opponent taken off the track within 0.7 s of its dash would stop the
    // reset routine with it: the reset happens then instead.
    void onDisable() override;
    void onDestroy() override;

    // The dash itself, for an entering top at `playerX`.
    void dash(float playerX);

private:
    Routine resetAfterDash();
    void endDash();
    RoutineHandle reset_;
};

} // namespace spin
