#pragma once
// The level files of the build list, by level scene number, so that a run file
// can carry the hash of the file its level was built from.
#include <string>
#include <vector>

namespace spin {

struct RunLevels {
    static std::vector<std::string>& files() {
        static std::vector<std::string> list;
        return list;
    }
    // The file of "Level" + level, or "" when there is none.
    static const std::string& file(int level) {
        static const std::string none;
        return level >= 1 && static_cast<std::size_t>(level) <= files().size()
                   ? files()[static_cast<std::size_t>(level) - 1]
                   : none;
    }
};

} // namespace spin
