#pragma once
// The moving hazards and scripted events a level file can place, each
// registered as a PieceKind with its checked fields. As with the track
// pieces, a piece is built around its own origin on the road (y = 0), the
// track running along +z; a trigger volume lies `lead` units before the
// hazard it sets going. Deadly parts carry the tag "dead"; each moving
// hazard also carries a HazardZone over all the space it can strike.
#include "platform/core/Prefab.h"
#include "platform/math/Math.h"

namespace spin {

class GameObject;
class PieceArgs;

// Registers every hazard and event kind in the PieceCatalog.
void registerHazardPieces();
// The event and furniture kinds (called by registerHazardPieces).
void registerEventPieces();

} // namespace spin
