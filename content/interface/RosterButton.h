#pragma once
// The home view's way to the roster: a round button showing the selected
// top's portrait, its model standing above it and a badge counting the tops
// unlocked but never chosen. The button opens the selection scene.
namespace spin {

class Transform;
class Button;

// Loads the player-selection scene (build index 1).
void openPlayerSelection();
// Builds the button in the lower-left corner of the home canvas `home`.
Button* buildRosterButton(Transform* home);

namespace rosterButtons {
constexpr const char* ROSTER = "RosterButton";
} // namespace rosterButtons

} // namespace spin
