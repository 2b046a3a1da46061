/*
 * Draws picks by trial and turns them into text and back. Reading never fails: parse gives one
 * value for each place asked for, whatever the text holds.
 */
#include "opponents/IndexDraw.h"

#include <charconv>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace spin {

std::vector<int> IndexDraw::draw(int count, int poolSize, const char* what) {
    std::vector<int> picks;
    if (count <= 0) return picks;
    picks.reserve(static_cast<std::size_t>(count));
    if (poolSize < count) {
        Log::error(std::string("The ") + what + " pool holds " + std::to_string(poolSize) + " entries for " +
                   std::to_string(count) + " opponents: some will repeat");
        for (int i = 0; i < count; ++i) picks.push_back(poolSize > 0 ? Random::range(0, poolSize) : 0);
        return picks;
    }
    for (int i = 0; i < count; ++i) {
        int x = 0;
        bool clash = true;
        while (clash) {
            x = Random::range(0, poolSize);
            clash = false;
            // Comparing remainders spreads the picks: with a count of 5, an earlier 3 also rules
            // out 8 and 13. The loop can end because a pool of at least `count` entries holds
            // every remainder, and fewer than `count` are taken.
            for (int earlier : picks)
                if (earlier == x || earlier % count == x % count) clash = true;
        }
        picks.push_back(x);
    }
    return picks;
}

std::string IndexDraw::format(const std::vector<int>& picks) {
    std::string out;
    for (int p : picks) out += std::to_string(p) + ";";
    return out;
}

std::vector<int> IndexDraw::parse(const std::string& stored, int count, int poolSize) {
    std::vector<int> out;
    std::size_t from = 0;
    for (int i = 0; i < count; ++i) {
        int value = 0;
        if (from <= stored.size()) {
            std::size_t end = stored.find(';', from);
            if (end == std::string::npos) end = stored.size();
            const char* first = stored.data() + from;
            const char* last = stored.data() + end;
            // Reading stops at the first character that is not part of the number, so "12x" gives
            // 12.
            if (std::from_chars(first, last, value).ec != std::errc()) value = 0;
            from = end + 1;
        }
        // The second step handles negatives: -3 in a pool of 10 becomes 7.
        if (poolSize > 0) value = ((value % poolSize) + poolSize) % poolSize;
        out.push_back(value);
    }
    return out;
}

} // namespace spin
