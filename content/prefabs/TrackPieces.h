#pragma once
// The track pieces that level files place, each registered as a PieceKind in
// the PieceCatalog with its checked fields. Pieces are built around their own
// origin with the road surface at y = 0 and the track running along +z.
//
// Trigger volumes are tested for overlap once per physics step, so a volume
// must be deeper along the direction of travel than the top moves in one step
// minus the top's diameter: at 200 units/s and 50 steps/s the top moves 4 units
// a step against a diameter of 3, so every volume below is at least 2 deep
// (the 250 of a jump pad moves 5 a step: still covered).
#include "platform/core/Prefab.h"
#include "platform/math/Math.h"

namespace spin {

class GameObject;

// Length of one road piece along z.
constexpr float roadPieceLength = 656.5f;
// Width of the road (the top is kept within +-13.5 of the centre).
constexpr float roadWidth = 30.0f;

// Registers every piece kind below in the PieceCatalog.
void registerTrackPieces();

// Builders (also used directly by tests and scenes).
GameObject* buildRoadPiece(float length = roadPieceLength);         // tag "ground"
GameObject* buildJumpPad(float width = 10);                         // solid ramp tagged "boost"
GameObject* buildSpeedPad();                                        // trigger tagged "boost"
GameObject* buildSidePad(bool left);                                // "leftBoost" / "rightBoost"
GameObject* buildRingGroup(int rings, float spacing, float height); // "collectable" parent
GameObject* buildProp(bool heavy, bool withScatter);                // "prop" / "prop2" (+ "propTrigger")
GameObject* buildFellDown(float length);                            // volume under the track
// "fallingDown" volume over part of its own road (the road is tagged "ground")
GameObject* buildFallingDown(float length, float openingWidth = roadWidth, float openingX = 0);
GameObject* buildFallingDead(float height = 30, float lead = 300); // a block that drops ("fallingDead")
GameObject* buildGlowBrick();                                      // "MatObjects"
GameObject* buildDeadBlock(Vec3 size);                             // tagged "dead"
// The effect spawned where a ring is collected.
GameObject* buildScoreEffect();

} // namespace spin
