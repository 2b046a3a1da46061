#pragma once
// The roster of playable tops: for each its look (body outline, palette, rim,
// rider's hat), the statistic that unlocks it and the target. The first is
// free; the targets grow so that a new player wins one within the first few
// levels and the last takes two weeks of play in a row.
//
// Each top has two prefabs: the race top (the player's controller and its
// crash parts, built by PlayerTop) and the display model (meshes only, with
// its PlayerData and portrait) that the selection screen, the home view and
// the notification canvas show. Display models draw without fog and are
// meant for cameras that see the screen plane.
#include <vector>

#include "content/prefabs/PlayerTop.h"
#include "platform/core/Prefab.h"
#include "roster/PlayerData.h"

namespace spin {

enum class RiderHat { Helmet, Fin, Horns, Antenna };

struct RosterTop {
    PlayerLook look;
    RiderHat hat = RiderHat::Helmet;
    PlayerData::UnlockType unlockType = PlayerData::Jump_X_times;
    int valueToUnlock = 0;
};

// The roster, in player-number order.
const std::vector<RosterTop>& rosterTops();

// The race top of roster index `index` (the first for an index outside).
Prefab rosterRacePrefab(int index);
std::vector<Prefab> rosterRacePrefabs();

// The display model of roster index `index`; its portrait is painted from
// the first model built and shared by every later one.
Prefab rosterModelPrefab(int index);
std::vector<Prefab> rosterModelPrefabs();

} // namespace spin
