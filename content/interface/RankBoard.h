#pragma once
// The rank board's rows on the race screen, built into the HUD's rank
// panel, with the RankPalletsManager that runs them. Each row: a round
// number badge with the position, a name bar with the name, a face picture.
namespace spin {

class GameObject;
class RankPalletsManager;

// `panel` is the HUD's rank panel; the board shows it while the level has opponents.
RankPalletsManager* buildRankBoard(GameObject& panel);

} // namespace spin
