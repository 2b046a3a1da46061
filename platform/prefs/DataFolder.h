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
    // choose() with this process's environment, then creates the folder: the
    // default one with its parents, a --data-dir folder alone (its parent must
    // exist, so a mistyped path does not grow a tree of folders). Returns the
    // folder, or "" after one log line when it cannot be made or when HOME names
    // a folder that does not exist (making it would be wrong).
    static std::string open(const std::string& option);
    // The folder --data-dir names cannot be made because its parent is missing.
    static bool parentMissing(const std::string& option);
    // Claims `dir` for this process, so that a second copy of the game cannot write
    // over the first one's saves: an flock on a file in it, which the kernel drops
    // when the process ends, however it ends. False when another process holds it.
    // A folder where the lock file cannot be made is not claimed (nothing can be
    // saved there either) and gives true. Claiming the folder already held is a no-op.
    static bool claim(const std::string& dir);
    // The folder made by the last open(), or "" when saved data stays in memory.
    static const std::string& path();

    static constexpr const char* gameName = "spinrush";
    static constexpr const char* lockName = "spinrush.lock";
};

} // namespace spin
