// The cost of building a level scene, per piece, from 1,000 pieces up to what
// the level format allows: a level of opponents and one of dead blocks, each
// through the real loader and the real level scene (home view, race, physics).
// Equal figures per piece at every size mean the build grows linearly with
// what it builds. The scene's own cost (the same level with no pieces) is
// taken off each figure. Ends with one summary line per kind and the ratio of the
// largest figure to the smallest.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchSupport.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/LevelFile.h"
#include "testing/GameHarness.h"

using namespace spin;
namespace fs = std::filesystem;

namespace {

// This thread's processor time: on a machine shared with other work, the time
// the build itself took rather than the time it waited for a core.
double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// `pieces` of one kind in five lanes, 8 units apart along each, on as many roads
// as they need: the same density at every size.
std::string levelOf(const std::string& kind, int pieces) {
    const int length = 100 + pieces / 5 * 8 + 100;
    std::string text = R"({"distance": )" + std::to_string(std::max(length, 1000)) + R"(, "pieces": [)";
    for (int z = 0; z < length; z += 4000) {
        if (z) text += ",";
        text += R"({"prefab": "road", "length": 4000, "position": [0, 0, )" + std::to_string(z + 2000) + "]}";
    }
    for (int i = 0; i < pieces; ++i) {
        const std::string at = std::to_string((i % 5) * 5 - 10) + ", 0, " + std::to_string(100 + i / 5 * 8);
        if (kind == "opponent")
            text += R"(,{"prefab": "opponent", "position": [)" + at + "]}";
        else
            text += R"(,{"prefab": "deadBlock", "size": [3, 3, 3], "position": [)" + at + "]}";
    }
    return text + "]}";
}

// Microseconds (of processor time) to load the level scene and run its first frames, the fastest of five.
double buildMicros(const std::string& kind, int pieces) {
    const fs::path dir = fs::temp_directory_path() / ("spin-bench-build-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "level01.json") << levelOf(kind, pieces);
    HarnessOptions options;
    options.levelsDir = dir.string();
    options.captureLog = false;
    double best = 1e300;
    {
        GameHarness game(options);
        // The first load pays for start-up (art, sounds); each timed one starts
        // from the small selection scene, so no teardown is in the figure.
        if (!game.loadLevel(1) || !game.loadScene(PLAYER_SELECTION_SCENE)) return -1;
        for (int round = 0; round < 5; ++round) {
            const double start = threadMicros();
            if (!game.loadLevel(1)) return -1;
            game.step(3); // awake, start and the first frame of everything built
            const double us = threadMicros() - start;
            best = std::min(best, us);
            if (game.find("BrokenLevelCanvas")) return -1; // refused: the broken-level screen instead
            if (!game.loadScene(PLAYER_SELECTION_SCENE)) return -1;
        }
    }
    fs::remove_all(dir);
    return best;
}

// Per piece: the level's time less that of the same level without its pieces
// (the top, the views and the interface cost the same at every size).
double buildMicrosPerPiece(const std::string& kind, int pieces) {
    const double bare = buildMicros(kind, 0);
    const double full = buildMicros(kind, pieces);
    return bare < 0 || full < 0 ? -1 : (full - bare) / pieces;
}

void series(const std::string& kind, const std::vector<int>& sizes) {
    std::vector<double> perPiece;
    for (int n : sizes) {
        const double us = buildMicrosPerPiece(kind, n);
        std::printf("%s x %d: %.2f us per piece\n", kind.c_str(), n, us);
        std::fflush(stdout);
        perPiece.push_back(us);
    }
    if (std::any_of(perPiece.begin(), perPiece.end(), [](double us) { return us <= 0; })) {
        bench::printSummary("level_build " + kind + " failed: a level did not load");
        return;
    }
    const auto [lo, hi] = std::minmax_element(perPiece.begin(), perPiece.end());
    char line[200];
    std::snprintf(line, sizeof line, "level_build %s us_per_piece_%d=%.2f us_per_piece_%d=%.2f ratio=%.2f",
                  kind.c_str(), sizes.front(), perPiece.front(), sizes.back(), perPiece.back(), *hi / *lo);
    bench::printSummary(line);
}
} // namespace

// From 1,000 pieces to what a level may build: opponents up to their limit,
// dead blocks up to the object limit.
// A kind named on the command line runs alone.
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "opponent") series("opponent", {1000, 1500, static_cast<int>(LevelLimits::opponents)});
    if (only.empty() || only == "deadBlock") series("deadBlock", {1000, 2000, 4000, 8000, 16000});
    return 0;
}
