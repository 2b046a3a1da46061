/*
 * Checks a run file and plays it back through the installed RunRecorder, comparing the state after
 * each frame with the recorded one. loadRunFile() refuses a file that cannot be played;
 * ReplayPlayer then needs start(), step() until done(), and finish(), in that order.
 * Engine::frame() drives the recorder, which hands out the recorded input and builds the check
 * bytes that step() compares. The player holds only a pointer to the RunFile, so the caller keeps
 * it alive and unchanged until finish().
 */
#include "replay/Replay.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/LogText.h"
#include "platform/core/Scenes.h"
#include "replay/RunLevels.h"
#include "replay/RunRecorder.h"

namespace spin {

bool loadRunFile(const std::string& path, bool force, RunFile& file, ReplayReport& report) {
    // A fresh report has the outcome Refused, so each failure below needs to set only the message.
    report = ReplayReport{};
    const std::string shown = LogText::clean(path);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        report.message = "replay: cannot read " + shown + ": " + ec.message();
        return false;
    }
    // The size is judged before the bytes are read, so an oversized file never gets into memory.
    // Exactly 64 MiB (67108864 bytes) still passes.
    if (size > static_cast<std::uintmax_t>(maxRunFileBytes)) {
        report.message = "replay: " + shown + " is not a run file: it is " + std::to_string(size) +
                         " bytes long, more than a run file can be";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        report.message = "replay: cannot read " + shown;
        return false;
    }
    std::string why;
    if (!RunFile::read(bytes, file, why)) {
        report.message = "replay: " + shown + " cannot be played: " + why;
        return false;
    }
    if (file.gameVersion != SPIN_VERSION && !force) {
        report.message = "replay: " + shown + " was recorded by spinrush " + LogText::clean(file.gameVersion) +
                         "; this is spinrush " + SPIN_VERSION + " (--replay-force plays it anyway)";
        return false;
    }
    const std::string& levelFile = RunLevels::file(file.level);
    if (levelFile.empty()) {
        report.message =
            "replay: " + shown + " is for level " + std::to_string(file.level) + ", which this game does not have";
        return false;
    }
    // RunRecorder::beginRun() hashes the same file in the same way, byte for byte, so even a
    // changed line ending makes it a changed level.
    std::ifstream lf(levelFile, std::ios::binary);
    const std::string levelBytes((std::istreambuf_iterator<char>(lf)), std::istreambuf_iterator<char>());
    if (contentHash(levelBytes) != file.levelHash && !force) {
        report.message = "replay: " + shown + " is for level " + std::to_string(file.level) + ", whose level file " +
                         std::filesystem::path(levelFile).filename().string() +
                         " has changed since it was recorded (--replay-force plays it anyway)";
        return false;
    }
    return true;
}

bool ReplayPlayer::start(const RunFile& file, std::string& why) {
    file_ = &file;
    next_ = 0;
    firstDiffering_ = -1;
    // Stays true on the failing returns below, which makes step() do nothing after a failed start.
    done_ = true;
    RunRecorder* rec = RunRecorder::active();
    if (!rec) {
        why = "replay: no recorder";
        return false;
    }
    // The game starts as a player's does, from the first scene (whose notices
    // stay for the level), with the run's stored values; the level is then
    // built at once, from the run's seed and clocks.
    RunRecorder::applyStoredState(file);
    // Must come before the level loads: RunRecorder::beginRun() looks at this pointer to choose
    // between replaying and recording.
    rec->replay(&file);
    if (!SceneManager::loadSceneNow("FirstScene") ||
        !SceneManager::loadSceneNow("Level" + std::to_string(file.level))) {
        why = "replay: level " + std::to_string(file.level) + " cannot be loaded";
        rec->replay(nullptr);
        return false;
    }
    done_ = file.frames.empty();
    return true;
}

void ReplayPlayer::step() {
    if (done_) return;
    const RunFile& file = *file_;
    const auto i = static_cast<std::size_t>(next_);
    Engine::frame(frameSeconds(file.frames[i].dt));
    ++next_;
    RunRecorder* rec = RunRecorder::active();
    const RunFile& now = rec->run();
    // Only the first difference is kept, since later states tend to differ because of it. The size
    // test covers a run that ended within this frame: endFrame() then adds no check byte for it.
    if (firstDiffering_ < 0 && i < now.checks.size() && now.checks[i] != file.checks[i])
        firstDiffering_ = static_cast<long>(i);
    // A run that ended sooner (its scene left early) differs from the frame after its end.
    if (!rec->recording() && static_cast<std::size_t>(next_) < file.frames.size()) {
        if (firstDiffering_ < 0) firstDiffering_ = next_;
        done_ = true;
    }
    if (static_cast<std::size_t>(next_) >= file.frames.size()) done_ = true;
}

ReplayReport ReplayPlayer::finish(const std::string& name) {
    ReplayReport report;
    RunRecorder* rec = RunRecorder::active();
    if (!file_ || !rec) return report;
    const RunFile& file = *file_;
    rec->finishRun();
    report.recordedLine = file.runLine;
    report.replayedLine = rec->lastRunLine();
    report.firstDifferingFrame = firstDiffering_;
    // The check bytes have 8 bits each and can agree by chance; the final line carries the full
    // hash, the score and the rest. If only that line differs, the frame given is one past the
    // last index, such as 600 for a run of 600 frames.
    if (report.firstDifferingFrame < 0 && report.replayedLine != report.recordedLine)
        report.firstDifferingFrame = static_cast<long>(file.frames.size());
    if (report.firstDifferingFrame < 0) {
        report.outcome = ReplayOutcome::Match;
        report.message = "replay: " + LogText::clean(name) + " matches: " + report.replayedLine;
    } else {
        report.outcome = ReplayOutcome::Differs;
        report.message = "replay: " + LogText::clean(name) + " differs from frame " +
                         std::to_string(report.firstDifferingFrame) + " of " + std::to_string(file.frames.size()) +
                         " (recorded " + report.recordedLine + "; replayed " + report.replayedLine + ")";
    }
    file_ = nullptr;
    return report;
}

ReplayReport replayHeadless(const RunFile& file, const std::string& name) {
    ReplayPlayer player;
    ReplayReport report;
    if (!player.start(file, report.message)) return report;
    while (!player.done()) player.step();
    return player.finish(name);
}

} // namespace spin
