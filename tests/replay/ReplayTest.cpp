// Recorded runs played again by the game binary (a fresh process, as a player's
// replay would be): each ends as recorded, hash included; a changed input or a
// changed level file is found at the first frame it makes a difference.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "boss/BossFight.h"
#include "content/interface/HouseAdCards.h"
#include "content/interface/LevelInterface.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/ScoreManager.h"
#include "core/StoredKeys.h"
#include "platform/core/Time.h"
#include "replay/Replay.h"
#include "replay/RunRecorder.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"

using namespace spin;
namespace fs = std::filesystem;

namespace {

// An exit code of -1 means that the process did not end normally. It matches none of the codes the
// tests expect.
struct Played {
    int exitCode = -1;
    std::string out, err;
};

// The game binary on `args`, with its stdout and stderr.
Played runGame(const fs::path& dir, const std::string& args) {
    // Each call writes to the same two files and replaces what an earlier run in this directory
    // left. The directory must already exist, or the shell cannot redirect into it.
    const fs::path out = dir / "out.txt", err = dir / "err.txt";
    // The child gets no X or Wayland display and a dummy audio driver, so it runs the same on a
    // machine without screen or sound.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy " + std::string(SPIN_BINARY_DIR) +
                            "/spinrush " + args + " >" + out.string() + " 2>" + err.string();
    const int status = std::system(cmd.c_str());
    Played p;
    // std::system returns a wait status and not the exit code itself, so the code has to be taken
    // out before it can be compared with 0, 8 or 9.
    p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream o, e;
    // If the file is empty, this insertion fails and the string simply stays empty.
    o << std::ifstream(out).rdbuf();
    e << std::ifstream(err).rdbuf();
    p.out = o.str();
    p.err = e.str();
    return p;
}

// A scripted session with the recorder on; returns the files of its runs in order.
class RecordedSession {
public:
    // The game harness is a member and is constructed before this body runs, so the recorder is
    // installed into a game that is already up.
    explicit RecordedSession(const fs::path& dir) : runs_(dir / "runs") {
        RecorderOptions o;
        o.runsDir = runs_.string();
        o.keepRuns = 100;
        RunRecorder::install(o);
        keys::receivedRewardDayNum.set(1); // no daily reward panel over Play
    }
    // The body of a destructor runs before the members are destroyed, so the autopilot and the
    // recorder are removed while the game still exists. This also cleans up after a play function
    // that stopped at a failed assertion.
    ~RecordedSession() {
        Autopilot::uninstall();
        RunRecorder::uninstall();
    }
    GameHarness game;
    std::vector<std::string> files() {
        // The last run may still be recording, so it is ended before its file is listed.
        RunRecorder::active()->finishRun();
        std::vector<std::string> list;
        // Keeps only names that begin with "run-". The order of a directory listing is
        // unspecified; the sort below lets callers take front() as the first run and back() as the
        // last.
        for (const auto& e : fs::directory_iterator(runs_))
            if (e.path().filename().string().rfind("run-", 0) == 0) list.push_back(e.path().string());
        std::sort(list.begin(), list.end());
        return list;
    }

private:
    fs::path runs_;
};

// True as soon as the run is lost or won, false if neither happens in the given time. Callers that
// care which of the two it was must check further. The instance is tested first because there may
// be no manager yet.
bool untilOver(GameHarness& game, float seconds) {
    return game.runUntil(
        [] {
            return GameManager::instance &&
                   (GameManager::instance->gameOverFlag || GameManager::instance->levelCompleteFlag);
        },
        seconds);
}

struct Case {
    const char* name;
    std::function<void(GameHarness&)> play;
    const char* wantResult; // in the first run's run: line
};

// Installs the autopilot before the level loads and clicks nothing itself. It returns void because
// the ASSERT macros need that; a failure leaves only this function, so callers have to check
// before relying on its outcome.
void finishLevel(GameHarness& game, int level) {
    Autopilot::install(AutopilotMode::Finish);
    ASSERT_TRUE(game.loadLevel(level));
    ASSERT_TRUE(untilOver(game, 150));
    // Plays on after the end, so the recording also covers the frames that follow it.
    game.runSeconds(2.5f);
}

const Case cases[] = {
    {"AutopilotFinishesLevel1", [](GameHarness& game) { finishLevel(game, 1); }, "result=complete"},
    {"AutopilotFinishesLevel4", [](GameHarness& game) { finishLevel(game, 4); }, "result=complete"},
    {"CarelessRunDies",
     [](GameHarness& game) {
         ASSERT_TRUE(game.loadLevel(2));
         game.runSeconds(0.5f);
         ASSERT_TRUE(game.click(buttons::PLAY));
         // Straight on and then hard to one side, whatever is there.
         game.runSeconds(3);
         // Steers by 30 for i = 0 to 3, by -30 for i = 4 to 7, and so on. The call to untilOver is
         // both the pause of up to 0.25 s between two steers and the way out once the run has
         // ended.
         for (int i = 0; i < 40 && !untilOver(game, 0.25f); ++i) game.steer(i % 8 < 4 ? 30.0f : -30.0f, 10);
         ASSERT_TRUE(untilOver(game, 60));
         game.runSeconds(3);
     },
     "result=over"},
    {"BossLevelWonWithThreeDashes",
     [](GameHarness& game) {
         finishLevel(game, 6);
         // A fatal failure in finishLevel does not leave this lambda, so the instance is checked
         // before it is used.
         ASSERT_TRUE(BossFight::instance);
         EXPECT_EQ(BossFight::instance->count_Die, 0);
         EXPECT_EQ(game.log().count("BossHit "), 3);
     },
     "result=complete"},
    {"SlowMotionAndTheDoubleCollect",
     [](GameHarness& game) {
         Autopilot::install(AutopilotMode::Finish);
         ASSERT_TRUE(game.loadLevel(1));
         float slowest = 1;
         // The condition also samples the time scale each time it is evaluated, so slowest ends as
         // the lowest value seen. Only a completed level ends the wait; a lost run would use up
         // the 150 seconds and fail.
         ASSERT_TRUE(game.runUntil(
             [&] {
                 slowest = std::min(slowest, Time::timeScale);
                 return GameManager::instance && GameManager::instance->levelCompleteFlag;
             },
             150));
         EXPECT_LT(slowest, 0.9f) << "no slow motion on the way";
         // From here on the test clicks the buttons itself.
         Autopilot::uninstall();
         ASSERT_TRUE(game.runUntil([&] { return game.hasButton(buttons::LC_COLLECT_DOUBLE); }, 5));
         // The score is read before the click that doubles it. It must be above 0, or the check on
         // the money would hold without any reward. With 150 earned the money has to be 300, which
         // also requires that it started at 0.
         const int earned = ScoreManager::instance->finalScore;
         ASSERT_GT(earned, 0);
         ASSERT_TRUE(game.click(buttons::LC_COLLECT_DOUBLE));
         game.runSeconds(5.5f); // the whole video
         ASSERT_TRUE(game.click(HouseAdCards::CLOSE));
         EXPECT_EQ(keys::money.get(), 2 * earned);
         game.runSeconds(0.5f);
     },
     "result=complete"},
    {"RunAcrossARestart",
     [](GameHarness& game) {
         // Makes two runs in one session: one that crashes and one begun by the restart button.
         // The expected result belongs to the first; the second is ended by files() if it is still
         // going after its 12 seconds.
         Autopilot::install(AutopilotMode::Crash);
         ASSERT_TRUE(game.loadLevel(3));
         ASSERT_TRUE(untilOver(game, 90));
         Autopilot::uninstall();
         ASSERT_TRUE(game.runUntil([&] { return game.hasButton(buttons::RESTART); }, 8));
         ASSERT_TRUE(game.click(buttons::RESTART));
         game.runSeconds(1); // the scene reloads by the restart
         Autopilot::install(AutopilotMode::Finish);
         game.runSeconds(12);
     },
     "result=over"},
};

class RecordedRun : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // The process id and the case name keep tests that run at the same time out of each
        // other's directories. The removal below clears anything left under the same name.
        dir_ = fs::temp_directory_path() / ("spinrush-replay-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

} // namespace

TEST_P(RecordedRun, PlaysAgainToTheSameEnd) {
    std::vector<std::string> files;
    {
        RecordedSession session(dir_);
        GetParam().play(session.game);
        // An ASSERT inside the play function returns only from that function, so the failure has
        // to be looked for here.
        if (HasFatalFailure()) return;
        files = session.files();
    }
    ASSERT_FALSE(files.empty());
    RunFile first;
    ReplayReport loaded;
    ASSERT_TRUE(loadRunFile(files.front(), false, first, loaded)) << loaded.message;
    EXPECT_NE(first.runLine.find(GetParam().wantResult), std::string::npos) << first.runLine;
    for (const std::string& f : files) {
        // Each run is replayed in its own process, including the one after a restart. The replay
        // must exit with 0 and print the recorded run line, so the result is compared as well as
        // the exit code.
        const Played p = runGame(dir_, "--headless --replay " + f);
        RunFile file;
        ASSERT_TRUE(loadRunFile(f, false, file, loaded));
        EXPECT_EQ(p.exitCode, 0) << f << "\n" << p.err;
        EXPECT_NE(p.out.find(file.runLine), std::string::npos) << p.out;
    }
}

// The names of the cases become part of the test names, so they may hold only letters and digits
// and must be unique.
INSTANTIATE_TEST_SUITE_P(Replay, RecordedRun, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// One frame's steering changed in the middle of the run, or the level file
// changed under it: the replay names the first frame that differs.
TEST(Replay, AChangedInputOrLevelIsFoundAtTheFirstDifferingFrame) {
    const fs::path dir = fs::temp_directory_path() / ("spinrush-replay-change-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string recorded;
    {
        RecordedSession session(dir);
        finishLevel(session.game, 1);
        if (HasFatalFailure()) return;
        recorded = session.files().back();
    }
    RunFile file;
    ReplayReport report;
    ASSERT_TRUE(loadRunFile(recorded, false, file, report)) << report.message;

    // A hard steer 10 s into the run.
    const std::size_t changed = 60 + 600;
    // The edit must fall inside the recording. The index is 660, and the message is searched for
    // "differs from frame 660 " with the space at the end, so that 6601 would not match.
    ASSERT_LT(changed, file.frames.size());
    file.frames[changed].steer = 70;
    const fs::path edited = dir / "edited.srun";
    {
        // Only one steering value differs from the recording; the rest is written back as it was
        // loaded. The temporary stream closes at the end of its statement, so the file is complete
        // before the game reads it.
        const std::vector<std::uint8_t> bytes = file.write();
        std::ofstream(edited, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Played p = runGame(dir, "--headless --replay " + edited.string());
    EXPECT_EQ(p.exitCode, 8) << p.err;
    EXPECT_NE(p.err.find("differs from frame " + std::to_string(changed) + " "), std::string::npos) << p.err;

    // The same level with its file changed: refused, and with --replay-force
    // found where the change first shows.
    const fs::path levels = dir / "levels";
    // The change is made to a copy, so the levels in the source tree stay as they are for other
    // tests.
    fs::create_directories(levels);
    for (const auto& e : fs::directory_iterator(SPIN_TEST_SOURCE_DIR "/../levels"))
        fs::copy(e.path(), levels / e.path().filename());
    {
        std::stringstream ss;
        ss << std::ifstream(levels / "level01.json").rdbuf();
        std::string text = ss.str();
        const auto at = text.find("\"distance\"");
        ASSERT_NE(at, std::string::npos);
        // Replaces the first run of digits after the "distance" key by a number 1000 smaller, so
        // 3000 would become 2000. The rest of the file keeps its text.
        const auto digits = text.find_first_of("0123456789", at);
        const auto end = text.find_first_not_of("0123456789", digits);
        text.replace(digits, end - digits, std::to_string(std::stoi(text.substr(digits, end - digits)) - 1000));
        std::ofstream(levels / "level01.json", std::ios::trunc) << text;
    }
    // This uses the unedited recording, so the level file is the only difference. Exit code 9
    // stands for the refusal, while 8 stands for a replay that ran and differed.
    p = runGame(dir, "--headless --levels-dir " + levels.string() + " --replay " + recorded);
    EXPECT_EQ(p.exitCode, 9) << p.err;
    EXPECT_NE(p.err.find("has changed since it was recorded"), std::string::npos) << p.err;
    // The refusal is expected to be exactly one line.
    EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
    p = runGame(dir, "--headless --replay-force --levels-dir " + levels.string() + " --replay " + recorded);
    EXPECT_EQ(p.exitCode, 8) << p.err;
    EXPECT_NE(p.err.find("differs from frame "), std::string::npos) << p.err;
    fs::remove_all(dir);
}

// An error during a run names, in the log file, the run file that shows it.
TEST(Replay, AnErrorInTheLogNamesTheRunItHappenedIn) {
    const fs::path dir = fs::temp_directory_path() / ("spinrush-replay-log-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path logFile = dir / "spinrush.log";
    std::string runFile;
    {
        RecordedSession session(dir);
        ASSERT_TRUE(Log::setFile(logFile.string()));
        ASSERT_TRUE(session.game.loadLevel(2));
        session.game.step(3);
        // The name is taken while the recorder is active and the run is going, since the log
        // message has to carry this same path.
        runFile = RunRecorder::active()->currentRunFile();
        ASSERT_FALSE(runFile.empty());
        Log::error("something unexpected");
        Log::setFile("");
    }
    std::stringstream text;
    text << std::ifstream(logFile).rdbuf();
    EXPECT_NE(text.str().find("error: something unexpected (in the run recorded in " + runFile + ")"),
              std::string::npos)
        << text.str();
    fs::remove_all(dir);
}
