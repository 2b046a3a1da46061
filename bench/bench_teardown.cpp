// The cost of unloading a level, per piece, at two sizes: equal figures mean
// teardown grows linearly with the level (it once grew with the square: 40,000
// pieces took 7 s). Pieces go through the real loader and prefabs.
#include <cstdio>
#include <ctime>
#include <string>

#include "BenchSupport.h"
#include "content/prefabs/TrackPieces.h"
#include "content/scenes/LevelFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace spin;

namespace {
std::string layoutOf(int pieces) {
    std::string text = R"({"distance": 100000, "pieces": [)";
    for (int i = 0; i < pieces; ++i) {
        const std::string z = std::to_string(i % 90000);
        if (i) text += ",";
        text += i % 2 ? R"({"prefab": "ringGroup", "rings": 3, "position": [0, 2, )" + z + "]}"
                      : R"({"prefab": "jumpPad", "position": [0, 0, )" + z + "]}";
    }
    return text + "]}";
}

// Microseconds one frame of the built level takes with nothing to tear down.
// (processor time of this thread: the figure is the work, not the waits of a shared machine).
double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}
double frameMicros() {
    const double start = threadMicros();
    Engine::runFrames(1);
    return threadMicros() - start;
}

// Microseconds per piece to destroy a level of `pieces` pieces.
double teardownMicrosPerPiece(int pieces) {
    Engine::reset();
    registerTrackPieces();
    std::string error;
    auto layout = parseLevel(layoutOf(pieces), "bench.json", error);
    if (!layout) {
        Log::error(error);
        return -1;
    }
    GameObject* manager = GameObject::create("Manager");
    placePieces(*layout, &manager->transform());
    // The frames after a build carry its cost (starts, the physics settling the
    // new static proxies); they are run first, so that only teardown is timed.
    Engine::runFrames(10);
    const double idle = frameMicros();
    const double start = threadMicros();
    destroy(manager);
    Engine::runFrames(1);
    const double us = threadMicros() - start - idle;
    return us / pieces;
}
} // namespace

int main() {
    // The larger level is about as big as a level may be (some 90,000 objects).
    const double small = teardownMicrosPerPiece(2500);
    const double big = teardownMicrosPerPiece(10000);
    char line[200];
    std::snprintf(line, sizeof line, "teardown us_per_piece_2500=%.2f us_per_piece_10000=%.2f growth=%.2f", small, big,
                  big / small);
    bench::printSummary(line);
    return 0;
}
