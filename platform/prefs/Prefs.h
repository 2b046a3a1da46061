#pragma once
// Stored preferences: ints, floats and strings by key, kept in one SQLite file.
// Every setter is its own committed transaction in the WAL, so a setter that has
// returned survives the game crashing or being killed. A thread of the store's
// own syncs the WAL to the disk about once a second when there were writes: a
// power cut or kernel crash may lose about the last second of saves (those not
// yet synced), never the file. The open file is held by this process alone until
// close; another process opening it is refused after a short wait. With no file
// open the store lives in memory, which is what tests that do not care get.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace spin {

// How the file is journaled. Off has no journal and no syncing: a kill in the
// middle of a write can damage the file. It exists only as the crash-test control.
enum class PrefsJournal { Wal, Off };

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
    // Closes the file after copying everything into it, synced; the next call works
    // on a fresh in-memory store.
    static void close();
    // The open file, or "" while the store is in memory.
    static const std::string& path();

    // Reading a key that is missing or was stored as another type gives the default.
    static int getInt(std::string_view key, int defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});

    // Each setter has committed when it returns, without waiting on a disk sync or
    // a file lock (a few microseconds). False, after a log line, when the store
    // refused the write.
    static bool setInt(std::string_view key, int value);
    static bool setFloat(std::string_view key, float value);
    static bool setString(std::string_view key, std::string_view value);
    // Keys that move together, in one transaction: a kill leaves all old or all new.
    static bool setInts(std::initializer_list<std::pair<std::string_view, int>> values);

    static bool hasKey(std::string_view key);
    static bool deleteKey(std::string_view key);
    static bool deleteAll();

    // The file name used inside the data folder.
    static constexpr const char* fileName = "prefs.db";
};

} // namespace spin
