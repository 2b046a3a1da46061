#pragma once
// The screen tour: plays the game through the harness, the way a new player
// meets it, to every screen there is (first start with the daily reward,
// home, upgrades, offline earnings, the roster, unlocks, settings and
// rebinding, pause, the result screens, boss levels, the ad cards, the games
// service's screens, the promotion panel, a run on each level), at each
// window size asked for. At each screen it writes DIR/<screen>-<W>x<H>.png
// and adds the screen's layout to DIR/layout.json, then prints one line per
// layout fault (see LayoutReport.h) and a last line "tour: N screens, F faults".
#include <string>
#include <utility>
#include <vector>

namespace spin {

class Renderer;

struct TourOptions {
    std::string outDir;
    std::vector<std::pair<int, int>> sizes{{540, 960}, {1280, 720}, {360, 640}};
    std::string dataDir;     // saved data under it, a folder per size; empty: fresh temporary folders
    std::string levelsDir;   // level files; empty: the game's own
    std::string promoServer; // the reference promotion server's program; empty: no promotion panel
};

// "540x960,1280x720" to sizes; false for anything else (or a size below 64).
bool parseTourSizes(const std::string& text, std::vector<std::pair<int, int>>& out);

// Runs the tour with `renderer` (initialised, not registered with the engine:
// the tour draws only the frames it keeps). Returns the number of faults, or
// -1 when the tour could not run (said why in one line).
int runScreenTour(const TourOptions& options, Renderer& renderer);

} // namespace spin
