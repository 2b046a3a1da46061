#pragma once
// The build list of the game: "FirstScene" (0), the player-selection scene
// (1), then "Level1" ... "LevelN", one per level file levels/levelNN.json.
#include <string>
#include <vector>

namespace spin {

// The folder with the level files of this source tree.
std::string defaultLevelsDir();
// The level files of a folder, sorted (level01.json, level02.json ...).
std::vector<std::string> levelFiles(const std::string& levelsDir);
// Registers the piece kinds and sets the build list; returns the number of levels.
int registerGameScenes(const std::string& levelsDir = defaultLevelsDir());

// Scene builders (also used by tests with their own build lists).
void buildFirstScene();
void buildPlayerSelectionScene();

// Name of the player-selection scene (build index 1).
constexpr const char* PLAYER_SELECTION_SCENE = "PlayerSelection";

} // namespace spin
