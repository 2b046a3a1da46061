#pragma once
// Stored preferences: ints, floats and strings by key, kept in one SQLite file
// and in memory (read at open), so a read never touches the file. Changes are
// committed to the WAL by a writer thread of the store's own. Outside a frame a
// setter waits for its commit, so once it has returned the change survives the
// game crashing or being killed. Inside a frame (the engine brackets each one)
// setters only note the change; the frame's end hands them over as one
// transaction, committed a few microseconds later: a kill keeps every frame
// committed before it and never half of one. A second thread syncs the WAL to
// the disk about once a second when there were writes: a power cut or kernel
// crash may lose about the last second of saves (those not yet synced), never
// the file. The open file is held by this process alone until close; another
// process opening it is refused after a short wait. With no file open the store
// lives in memory, which is what tests that do not care get.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace spin {

// How the file is journaled. Off has no journal and no syncing: a kill in the
// middle of a write can damage the file. It exists only as the crash-test control.
enum class PrefsJournal { Wal, Off };

// One stored value as visit() shows it.
struct StoredValue {
    enum class Type { Int, Float, Text } type = Type::Int;
    std::int64_t number = 0;
    double real = 0;
    std::string_view text;
};

class Prefs {
public:
    // Opens `path` (created when missing) after PRAGMA integrity_check. A file SQLite
    // calls corrupt or not a database is moved aside with one log line and a fresh
    // one is used; any other failure leaves the file alone. Returns false (after one
    // line) when play goes on in memory instead.
    static bool open(const std::string& path, PrefsJournal journal = PrefsJournal::Wal);
    // Opens prefs.db in the data folder chosen by `--data-dir` (empty: the XDG folder).
    static bool openInDataDir(const std::string& dataDirOption);
    // Copies every committed write into the main file and syncs both, on the calling
    // thread (milliseconds on a busy disk: never in a frame). False when nothing
    // could be synced (no file open, or the file refused).
    static bool sync();
    // For the scene loader: does what sync() does once the WAL has grown past about
    // 1 MB, else nothing. False only when that copy failed.
    static bool betweenScenes();
    // The engine brackets each frame with these. A frame's changes are read back
    // at once and handed at endFrame() to the store's writer thread, which commits
    // them in one transaction (a failed commit is logged and tried again with the
    // next frame's changes).
    static void beginFrame();
    static void endFrame();
    // Closes the file after copying everything into it, synced; the next call works
    // on a fresh in-memory store.
    static void close();
    // The open file, or "" while the store is in memory.
    static const std::string& path();

    // Reading a key that is missing or was stored as another type gives the default.
    static int getInt(std::string_view key, int defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});

    // Outside a frame each setter has committed when it returns, without waiting
    // on a disk sync (tens of microseconds: a round trip to the writer); false,
    // after a log line, when the store refused the write. Inside a frame a setter
    // takes well under a microsecond and returns true; a refusal is logged when the
    // frame's commit fails, and its changes are tried again with the next commit.
    static bool setInt(std::string_view key, int value);
    static bool setFloat(std::string_view key, float value);
    static bool setString(std::string_view key, std::string_view value);
    // Keys that move together, in one transaction: a kill leaves all old or all new
    // (inside a frame, every change of the frame moves together anyway).
    static bool setInts(std::initializer_list<std::pair<std::string_view, int>> values);

    // Every present key with its value, in no particular order.
    static void visit(const std::function<void(std::string_view key, const StoredValue& value)>& fn);

    static bool hasKey(std::string_view key);
    static bool deleteKey(std::string_view key);
    static bool deleteAll();

    // The file name used inside the data folder.
    static constexpr const char* fileName = "prefs.db";
};

// Registers the store's frame hook with the engine (beginFrame, endFrame and
// betweenScenes above); true. Every program that includes this header runs it
// once at start-up, through the variable below.
bool installPrefsFrameHook();
inline const bool prefsFrameHookInstalled = installPrefsFrameHook();

} // namespace spin
