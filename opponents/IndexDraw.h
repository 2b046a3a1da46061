#pragma once
// The draw without repeats that gives each opponent a name and a face: L
// picks from a pool, no two equal and no two with the same remainder
// modulo L, stored as decimal numbers each followed by ';'.
#include <string>
#include <vector>

namespace spin {

class IndexDraw {
public:
    // Draws `count` picks from [0, poolSize). A pool smaller than `count`
    // cannot give distinct remainders: that logs one line naming `what` and
    // falls back to picks that repeat, so the draw always ends.
    // A stored flag choice is not read: nothing writes it, and values 2 to
    // count + 1 would leave too few remainders for the draw to end.
    static std::vector<int> draw(int count, int poolSize, const char* what);
    static std::string format(const std::vector<int>& picks);
    // The first `count` pieces of a stored string; a missing or bad piece reads
    // as 0 and a pick outside the pool is wrapped into it.
    static std::vector<int> parse(const std::string& stored, int count, int poolSize);
};

} // namespace spin
