#pragma once
// The race's scene-wide parts of a level, added to the group that holds the
// level's own pieces once they are placed: the position keeper (its
// opponents are the placed opponent tops, nearest the start first), the
// opponents' faces, the miss flags, the road glow of jump pads and the
// multiplier effects.
namespace spin {

class Transform;

void buildRace(Transform& levelPieces, Transform* sceneCamera);

} // namespace spin
