#pragma once
// The boss top and the track volumes of a boss level, as level-file piece
// kinds. Tree of the boss (the fight's code relies on the tags):
//   Boss              tag "LattuBoss": BossMovement, BossHitEffect,
//                     MissedBossDashEffect, kinematic Rigidbody, and
//                     BossMoveLeftRight / BossTurnMovement / BossTurnTween
//                     for the "weave" / "turn" / "path" movements
//     StartVolume     tag "StartMovement": BossTrigger (behind the boss)
//     CamVolume       tag "CamTransition": the camera introduction (behind)
//     Tilt            the child tilted by the weave and the turn
//       Body          BossHitEffect.boss: the top, its crown and face
//     DashVolume      tag "Boss": BossFight
// The fight's screen parts (damage bar, instruction texts) and the finish
// sign are made by buildBossFight once the level's pieces are placed, which
// also hands the boss its path points and the portal volumes their boss.
#include <string>

#include "platform/math/Math.h"

namespace spin {

class GameObject;
class Transform;

struct BossSettings {
    std::string movement = "straight"; // "straight", "weave", "turn" or "path"
    float speedMultiplier = 0.5f;
    float offTime = 6;
    int bossHitMultiplier = 1;
    float startDistance = 150; // start volume behind the boss
    float camDistance = 170;   // camera introduction volume behind the boss; 0: none
    bool turnLeft = false;     // the turn's side
    float turnTime = 1;        // the turn's EndTimeXPos
    float turnMoveSpeed = 1.2f;
    float pathTime = 4;
    float pathDelay = 0;
};

GameObject* buildBossTop(const BossSettings& s);

// Wires the boss of `levelPieces` (if it has one) to its screen parts, finish
// sign, path points and portal volumes; false when there is no boss.
bool buildBossFight(Transform& levelPieces);

// Registers "boss", "bossSide", "bossTurn", "bossPathPoint" and "bossPortal" in the PieceCatalog.
void registerBossPieces();

} // namespace spin
