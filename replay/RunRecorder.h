#pragma once
// Records every level run: from the moment a level scene is built until the
// next scene is built or the game quits. When a run begins it reseeds the random
// generator with a fresh seed, and notes the clocks, the wall clock and the
// stored values; each frame it notes the frame time, the input the run read
// (RunInput) and one check byte of the game's state, and every button tap. When
// the run ends it writes one "run:" line to the log (and to the terminal when
// asked) and the run file into the runs folder, keeping the last few runs and
// the best completed run of each level.
//
// It also plays a recorded run again: given a run file before the level scene
// is built, the run begins from the file's seed, clocks and stored values, the
// frames take the file's input, and the recorded taps are made again.
//
// Memory for a run's frames is reserved when installed; a frame of recording
// allocates nothing (a tap notes its button's place, a rare event).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "replay/RunFile.h"

namespace spin {

class Button;

struct RecorderOptions {
    std::string runsDir;        // where run files go; empty: none are written
    bool printRunLines = false; // also print each run: line on the terminal
    int keepRuns = 5;           // the last runs kept besides each level's best
};

// The state a run: line reports, and the hash of the top's state in it.
struct RunEnd {
    int level = 0;
    const char* result = "unfinished";
    int score = 0;
    int money = 0;
    int distance = 0;
    std::uint32_t frames = 0;
    std::uint64_t hash = 0;
    std::string line() const;
};

class RunRecorder : public System {
public:
    static void install(const RecorderOptions& options);
    static void uninstall();
    static RunRecorder* active();

    // The next level scene built plays `file` again instead of recording a new run.
    void replay(const RunFile* file);
    // Puts the stored values and the wall clock of the file's start in place.
    static void applyStoredState(const RunFile& f);
    // Ends the run in progress now (the game quits), as a scene change would.
    void finishRun();

    bool recording() const { return inRun_; }
    const RunFile& run() const { return run_; }
    std::uint32_t frameIndex() const { return static_cast<std::uint32_t>(run_.frames.size()); }
    // The run: line and file of the last run that ended ("" before any).
    const std::string& lastRunLine() const { return lastLine_; }
    const std::string& lastRunFile() const { return lastFile_; }
    // The file the run in progress will be written to ("" when none will).
    const std::string& currentRunFile() const { return currentFile_; }

    // The hash of the game's state now (the top, the score, the clocks, the draws).
    static std::uint64_t stateHash();
    static std::uint8_t checkByte(std::uint64_t hash);

    void sceneBuilding() override;
    void beginFrame() override;
    void endFrame() override;

private:
    void beginRun(int level);
    void endRun();
    void noteTap(Button& b);
    void writeRun(const RunEnd& end);
    void prune();
    RunEnd endNow() const;

    RecorderOptions options_;
    RunFile run_;
    const RunFile* replaying_ = nullptr;
    bool replayDone_ = false;
    bool inRun_ = false;
    RunEnd last_;
    std::string lastLine_, lastFile_, currentFile_;
};

} // namespace spin
