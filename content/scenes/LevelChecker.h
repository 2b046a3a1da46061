#pragma once
// Checks a level file beyond what the loader refuses: it reads every entry
// (not only up to the first fault), then builds each piece once to learn
// where its deadly parts and moving hazards reach, and reports content a
// player could not get through or that can never work:
//   - unknown kinds and fields out of range, one line per entry;
//   - deadly pieces that together leave the top no way past;
//   - rings off the side of the road or too high to reach without a jump;
//   - pieces without their partner (an opponent whose removal volume lies
//     past the end, a rigid-body volume never taken back, a boss kind
//     ("boss...") with no finish, neither a "...finish..." piece after it
//     nor a finish object of its own);
//   - a gap in the road no jump carries the top over, and a distance that
//     ends past the last road;
//   - (for a folder) a level numbered like a boss level (every sixth) without
//     a boss.
// Each problem is one line that names the file (and the entry when there is
// one). The piece kinds must be registered first. Building the pieces needs
// no scene; they are destroyed before the check returns.
#include <string>
#include <vector>

namespace spin {

class LevelChecker {
public:
    // The problems of one level file's text; empty when it is sound.
    static std::vector<std::string> checkText(const std::string& text, const std::string& fileName);
    static std::vector<std::string> checkFile(const std::string& path);
    // Every level file (levelNN.json) of a folder; a folder without one is a problem too.
    static std::vector<std::string> checkFolder(const std::string& dir);
};

} // namespace spin
