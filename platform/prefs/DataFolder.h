#pragma once
// The folder where the game keeps its saved data (preferences, analytics).
#include <string>

namespace spin {

class DataFolder {
public:
    // `option` (from --data-dir) when given, else $XDG_DATA_HOME/spinrush, else
    // $HOME/.local/share/spinrush. An empty or relative XDG_DATA_HOME or HOME is
    // ignored, as the XDG rules say. Returns "" when nothing applies.
    static std::string choose(const std::string& option, const char* xdgDataHome, const char* home);
    // choose() with this process's environment, then creates the folder with its
    // parents. Returns the folder, or "" after one log line when it cannot be made.
    static std::string open(const std::string& option);
    // The folder made by the last open(), or "" when saved data stays in memory.
    static const std::string& path();

    static constexpr const char* gameName = "spinrush";
};

} // namespace spin
