// Crash safety of stored preferences: a child process (tools/prefs_writer) writes
// in a loop and reports every step; the test kills it with SIGKILL at random
// moments, many times over one file, and after each kill checks that every
// acknowledged step is in the file and that SQLite's integrity_check passes.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "PrefsFolder.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "tools/PrefsWriterSteps.h"

extern char** environ;

using namespace spin;
using namespace prefswriter;
namespace fs = std::filesystem;

namespace {
const char* const companions[] = {"-wal", "-shm", "-journal"};

// What the file must hold: the last acknowledged step of every key, and the one
// step that was cut off by the kill (it may or may not have landed).
struct Model {
    std::map<std::string, Step> acked;
    std::optional<Step> pending;
    long long acks = 0;
};

struct RunResult {
    bool killed = false;
    int exitStatus = -1;
    int acksThisRun = 0;
};

// Takes the writer's report line by line into the model, calling onAck after each acknowledgement.
template <class F>
void readReport(FILE* out, Model& model, F&& onAck) {
    char* line = nullptr;
    size_t capacity = 0;
    while (getline(&line, &capacity, out) > 0) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        Step step;
        if (text.rfind("> ", 0) == 0 && parse(text.substr(2), &step)) {
            model.pending = step;
        } else if (text == "ok" && model.pending) {
            model.acked[model.pending->key] = *model.pending;
            model.pending.reset();
            ++model.acks;
            onAck();
        }
    }
    free(line);
}

// Starts the writer and reads its report; kills it after `killAfter` acknowledgements
// plus a random pause (never, when negative), then reads what it said before dying.
// With `tearAt` the writer kills itself at that page write instead (killAfter unused).
RunResult runWriter(const std::string& file, unsigned seed, bool unsafe, int killAfter, std::mt19937& rng, Model& model,
                    int tearAt = 0) {
    RunResult result;
    const std::string writer = std::string(SPIN_BINARY_DIR) + "/prefs_writer";
    std::vector<std::string> args{writer, "--file", file, "--seed", std::to_string(seed)};
    if (unsafe) args.push_back("--unsafe");
    if (tearAt > 0) {
        args.insert(args.end(), {"--tear-at", std::to_string(tearAt)});
        killAfter = -2; // no kill from here
    }
    if (killAfter == -1) args.insert(args.end(), {"--count", "200"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, writer.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        ADD_FAILURE() << "cannot start " << writer;
        return result;
    }

    auto killSoon = [&] {
        auto until = std::chrono::steady_clock::now() +
                     std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(rng));
        while (std::chrono::steady_clock::now() < until) {}
        kill(pid, SIGKILL);
    };
    if (killAfter == 0) killSoon(); // somewhere in start-up: open, check, recovery

    FILE* out = fdopen(fds[0], "r");
    model.pending.reset();
    readReport(out, model, [&] {
        if (++result.acksThisRun == killAfter) killSoon();
    });
    fclose(out);
    int status = 0;
    waitpid(pid, &status, 0);
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool holds(const Step& step) {
    switch (step.op) {
    case Op::Int: {
        int v = static_cast<int>(step.number);
        return Prefs::getInt(step.key, v ^ 1) == v;
    }
    case Op::Float: return Prefs::getFloat(step.key, step.real + 1.0f) == step.real;
    case Op::String: return Prefs::getString(step.key, "\x01missing") == fill(step.key, step.length);
    case Op::Delete: return !Prefs::hasKey(step.key);
    }
    return false;
}

std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string report;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        report = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return report;
    }
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (!report.empty()) report += "; ";
        report += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE && rc != SQLITE_OK) report += std::string(report.empty() ? "" : "; ") + sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return report;
}

// Checks a copy of the killed writer's files, so that the next writer meets
// exactly what the kill left behind. Returns the problems found, none when sound.
std::vector<std::string> verify(const std::string& file, PrefsJournal journal, Model& model) {
    std::vector<std::string> problems;
    const std::string copy = file + ".check";
    for (const std::string& name : {copy, copy + "-wal", copy + "-shm", copy + "-journal"}) fs::remove(name);
    fs::copy_file(file, copy);
    for (const char* suffix : companions)
        if (fs::exists(file + suffix)) fs::copy_file(file + suffix, copy + suffix);

    if (std::string report = integrityCheck(copy); report != "ok") problems.push_back("integrity_check: " + report);

    LogCapture log;
    if (!Prefs::open(copy, journal)) problems.push_back("the store did not open the file");
    for (const LogLine& l : log.lines()) problems.push_back("log: " + l.text);
    for (auto& [key, step] : model.acked) {
        if (holds(step)) continue;
        if (model.pending && model.pending->key == key && holds(*model.pending)) {
            step = *model.pending; // the cut-off step had landed
            continue;
        }
        problems.push_back("acknowledged step lost: " + format(step));
    }
    Prefs::close();
    return problems;
}

std::string join(const std::vector<std::string>& lines) {
    std::string all;
    for (std::size_t i = 0; i < lines.size() && i < 8; ++i) all += "\n  " + lines[i];
    return all;
}

using PrefsCrash = test::PrefsFolder;
} // namespace

TEST_F(PrefsCrash, KilledWriterNeverLosesAnAcknowledgedWrite) {
    std::mt19937 rng(20261222);
    Model model;
    const int runs = 40;
    for (int run = 0; run < runs; ++run) {
        int killAfter = std::uniform_int_distribution<int>(0, 40)(rng);
        RunResult r = runWriter(file, static_cast<unsigned>(run + 1), false, killAfter, rng, model);
        ASSERT_TRUE(r.killed) << "run " << run << ": writer ended by itself, status " << r.exitStatus;
        std::vector<std::string> problems = verify(file, PrefsJournal::Wal, model);
        ASSERT_TRUE(problems.empty()) << "run " << run << " (killed after " << r.acksThisRun
                                      << " acknowledgements):" << join(problems);
    }
    EXPECT_GT(model.acks, runs * 10) << "the writer must have done real work before its kills";
    std::cout << "kill test: " << runs << " kills, " << model.acks << " acknowledged steps, " << model.acked.size()
              << " keys checked after every kill\n";
}

// The control: the same writer without a journal and without syncing, killed
// at a fixed point in the middle of writing a long string's pages. That tears
// the file, and the same check must see it, at every one of those points.
TEST_F(PrefsCrash, ControlWithoutJournalIsCaughtByTheSameCheck) {
    std::mt19937 rng(7);              // unused by torn runs
    for (const int tearAt : {2, 3}) { // after one page and after two
        SCOPED_TRACE("killed at page write " + std::to_string(tearAt));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Model model;
        RunResult r = runWriter(file, 3, true, 0, rng, model, tearAt);
        ASSERT_TRUE(r.killed) << "writer ended by itself, status " << r.exitStatus;
        ASSERT_GT(model.acks, 20) << "the kill came at the long string after step 20";
        ASSERT_TRUE(model.pending) << "the kill came inside a store call";
        const std::vector<std::string> problems = verify(file, PrefsJournal::Off, model);
        EXPECT_FALSE(problems.empty()) << "a torn unjournaled write left no trace; the check is blind";
        std::cout << "control: torn at page write " << tearAt << ", caught:" << join(problems) << "\n";
    }
}

// The check itself must notice a write that went missing or changed after it
// was acknowledged, even when the file is structurally sound.
TEST_F(PrefsCrash, CheckCatchesALostOrChangedAcknowledgedWrite) {
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"deleted",
         "DELETE FROM prefs WHERE key = (SELECT key FROM prefs WHERE key LIKE 'r1\\_%' ESCAPE '\\' LIMIT 1)"},
        {"changed", "UPDATE prefs SET value = 'x' WHERE key = 'counter'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::mt19937 rng(1);
        Model model;
        RunResult r = runWriter(file, 1, false, -1, rng, model);
        ASSERT_EQ(r.exitStatus, 0);
        ASSERT_EQ(model.acks, 200);
        ASSERT_TRUE(verify(file, PrefsJournal::Wal, model).empty());

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);

        std::vector<std::string> problems = verify(file, PrefsJournal::Wal, model);
        ASSERT_EQ(problems.size(), 1u) << join(problems);
        EXPECT_NE(problems[0].find("acknowledged step lost"), std::string::npos) << problems[0];
    }
}

// Copies of the game started at the same moment on a fresh folder (a double
// click) each find no file and make one: all of them must end up saving into
// the same file, none into a file that another replaced, none in memory only.
TEST_F(PrefsCrash, CopiesStartedAtOnceOnAFreshFolderAllSaveIntoOneFile) {
    const std::string writer = std::string(SPIN_BINARY_DIR) + "/prefs_writer";
    const int copies = 3; // enough to lose two of them to the race; few writes keep the lock free
    std::vector<pid_t> pids;
    for (int i = 0; i < copies; ++i) {
        const std::string report = (dir / ("report" + std::to_string(i))).string();
        std::vector<std::string> args{writer, "--file", file, "--seed", std::to_string(i + 1), "--count", "5"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, writer.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy could not save (status " << status << ")";
    }
    for (int i = 0; i < copies; ++i) {
        SCOPED_TRACE("copy " + std::to_string(i));
        Model model;
        FILE* out = std::fopen((dir / ("report" + std::to_string(i))).c_str(), "r");
        ASSERT_NE(out, nullptr);
        readReport(out, model, [] {});
        std::fclose(out);
        EXPECT_EQ(model.acks, 5);
        // The copies share these two keys; the last write of either may be another copy's.
        model.acked.erase("counter");
        model.acked.erase("big");
        std::vector<std::string> problems = verify(file, PrefsJournal::Wal, model);
        EXPECT_TRUE(problems.empty()) << join(problems);
    }
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos)
            << "left behind: " << entry.path().filename();
}
