#pragma once
// Plays a run file again without a window and checks that it ends as recorded:
// every frame's check byte and the final run: line (level, result, score,
// money, distance, frames and the hash of the top's state).
#include <string>

#include "replay/RunFile.h"

namespace spin {

enum class ReplayOutcome {
    Match,   // every frame and the end as recorded
    Differs, // `firstDifferingFrame` is the first frame whose state is not the recorded one
    Refused, // the file cannot be played (unreadable, damaged, another version, a changed level)
};

struct ReplayReport {
    ReplayOutcome outcome = ReplayOutcome::Refused;
    std::string message; // one line for the terminal
    long firstDifferingFrame = -1;
    std::string recordedLine, replayedLine;
};

// Reads and checks a run file: its format, the game version and the level file's
// hash (the last two are let through with `force`). False with the reason in
// `report.message`.
bool loadRunFile(const std::string& path, bool force, RunFile& file, ReplayReport& report);

// The largest run file read (bigger ones are refused before being read).
inline constexpr long maxRunFileBytes = 64L << 20;

// Plays a run file frame by frame (a window steps it at its own pace) and
// compares each frame with the recorded one. Needs an installed RunRecorder and
// the build list.
class ReplayPlayer {
public:
    // Builds the run's level as the run began; false with the reason in `why`.
    bool start(const RunFile& file, std::string& why);
    // All recorded frames played (or the run ended sooner).
    bool done() const { return done_; }
    long frame() const { return next_; }
    // Plays the next recorded frame.
    void step();
    // Ends the run and says whether it matched.
    ReplayReport finish(const std::string& name);

private:
    const RunFile* file_ = nullptr;
    long next_ = 0;
    long firstDiffering_ = -1;
    bool done_ = true;
};

// Plays `file` headless from its level's scene to its end.
ReplayReport replayHeadless(const RunFile& file, const std::string& name);

} // namespace spin
