#pragma once
// The components that talk to the outside services, as every level scene
// places them: the ad component (kept across scenes; later copies remove
// themselves) and the games service's leaderboard and achievements, with the
// publisher's identifiers from the settings; and the game's drawing of the
// local services' house ads and screens.

namespace spin {

void buildServiceHolders();

} // namespace spin
