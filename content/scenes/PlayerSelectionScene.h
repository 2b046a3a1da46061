#pragma once
// The player-selection scene (build index 1): the roster as a sideways
// scrolling grid of two rows, each item holding a turning model of its top,
// a details panel above it with the tapped top's name, portrait and unlock
// target or progress, and a way back to the home view.
namespace spin {

void buildPlayerSelection();

namespace selectionButtons {
constexpr const char* BACK = "SelectionBackButton";
} // namespace selectionButtons

} // namespace spin
