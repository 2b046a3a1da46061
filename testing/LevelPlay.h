#pragma once
// Plays levels through to their end with the autopilot, as a player would, for
// the level checker: a level the autopilot cannot finish within a frame budget
// (it never completes, or every run ends in a game over) is one a player may
// not finish either.
#include <string>
#include <vector>

namespace spin {

struct LevelPlay {
    bool finished = false; // the level completed
    int losses = 0;        // runs that ended in a game over
    int frames = 0;        // frames played in all
    int budget = 0;        // frames one run was given
};

// Plays level `level` (1-based) of `levelsDir` with the autopilot steering to
// finish it, at a fixed frame time: a run goes on until the level completes,
// is lost or has used its budget (a minute of play plus the time the level's
// distance takes at a slow pace); a lost run is tried again, up to `tries` runs.
LevelPlay playLevel(const std::string& levelsDir, int level, int tries = 3);

// One line for every level of the folder the autopilot could not finish.
std::vector<std::string> playFolder(const std::string& levelsDir);

} // namespace spin
