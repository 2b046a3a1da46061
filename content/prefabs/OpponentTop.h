#pragma once
// The opponent tops and the track volumes that act on them, as level-file
// piece kinds. Tree of one opponent (the race's code relies on the order of
// the first children and on the tags):
//   Opponent             OpponentMovement, kinematic Rigidbody
//     0 StartVolume      tag "StartMovement": MovementIfTriggered
//     1 RemovalVolume    tag "DieTime": MovementIfTriggered
//     2 FarVolume        tag "OppFarCollider": OppHorizontalMovement, or
//                        TimeScaleTriggerScript on the slow-motion opponent
//     3 Body             the spinning top: LattuFlickeringEffect (off until it starts)
//     4 NearVolume       tag "OppNearCollider": OppHorizontalMovement
//     5 DashVolume       tag "Opponent": RollOn, OppMoveDownLerp; child Sparks (hidden)
//     6 WorriedVolume    TriggerScript
//     7 Plates           Name ("OppName"), Position ("OppPositionNo"), Face ("OppFacialExpr")
//     8 HitBadge         the slow-motion opponent only, hidden until its far volume
// Volumes sit behind the opponent (-z) by the distances given, except the
// removal volume, which sits ahead of it.
#include "platform/math/Math.h"

namespace spin {

class GameObject;

struct OpponentSettings {
    int look = 0; // palette, wraps over the looks
    float speedMultiplier = 0.5f;
    bool goLeft = false;
    bool goRight = false;
    float swerveTime = 1;     // EndTimeXPos
    float offTime = 6;        // seconds of running
    bool slowMotion = false;  // far volume slows time on level 1 and shows the hit badge
    float startDistance = 80; // start volume behind the opponent
    float farDistance = 30;
    float nearDistance = 12;
    float removalDistance = 20; // ahead of the opponent
};

// Number of opponent looks.
int opponentLookCount();
GameObject* buildOpponentTop(const OpponentSettings& s);
// Track volumes: "FlyDownTrigger" (the road height is roadY), "AddRigidbody", "RemoveRigidbody".
GameObject* buildFlyDownTrigger(float roadY);
GameObject* buildOpponentRigidbodyVolume(bool add);

// Registers "opponent", "flyDown", "addRigidbody" and "removeRigidbody" in the PieceCatalog.
void registerOpponentPieces();

} // namespace spin
