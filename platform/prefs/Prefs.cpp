// The store is one table of (key, value) where the value column has no declared
// type, so SQLite keeps each value's own storage class (integer, real, text) and a
// read of another type is told apart by the column type alone.
//
// Opening is where the care goes. SQLite opens most damaged files without
// complaint and fails on some later statement, so every existing file is run
// through `PRAGMA integrity_check` before play uses it (quick_check would miss an
// index that lost a row, after which a key reads as missing and a second row is
// written). A file SQLite calls corrupt or not a database (or that is empty, not
// a regular file, or holds another program's table) is renamed aside with its
// -wal and -shm files, untouched, and a fresh file takes its place. Any other
// failure (locked by another process, unreadable, a folder that cannot be
// written, a full disk) leaves the file where it is: it may well be healthy, so
// play goes on with saves in memory and says so once.
//
// Durability: every key lives in memory from the open on, and the changes go to
// the WAL from a writer thread with synchronous=NORMAL, a write(2) and no fsync
// per commit: once committed the data is in the kernel and survives the process
// being killed. A setter outside a frame waits for its commit. Inside a frame the
// setters only note their keys; the frame's end copies the changes into a batch
// for the writer, so a frame runs no SQLite at all and a frame that saves several
// keys pays for one commit. The connection holds the file in exclusive
// locking mode (the game runs one process per data folder anyway): the WAL index
// is in its own memory and the lock is taken once at open, where a shared -shm
// would cost several fcntl calls per commit. A killed process leaves its WAL
// behind without a -shm; the next open rebuilds the index from the WAL, keeping
// every commit whose frames are whole. A thread with its own descriptor on the
// -wal fdatasyncs it about once a second when there were writes, so the frame
// never waits on the disk. A power cut or a kernel crash may cost the writes of
// about the last second (those not yet synced); it cannot damage the file, since
// WAL frames carry checksums. The copy into the main file (a checkpoint, with
// its syncs) runs in sync(), at close, and at a scene load once the WAL has grown
// past a size; a game that never loads a scene has the writer make one once the
// WAL is much larger.
//
// Fresh files are built under a temporary name and linked into place, so the
// real name never holds a file half-made by an interrupted start, and two copies
// of the game starting at once end up sharing one file (a later one waits a
// moment for the one holding it to close it).
#include "platform/prefs/Prefs.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "platform/core/BackgroundThread.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/core/Statics.h"
#include "platform/core/WallClock.h"
#include "platform/prefs/DataFolder.h"

namespace spin {
namespace fs = std::filesystem;

namespace {
// Only an open can meet a busy file: from its first read on, the connection holds
// the file until it closes. Long enough for another copy to finish closing it (a
// checkpoint and two syncs on a busy disk), short enough for a start that must
// give up and play in memory.
constexpr int busyTimeoutMs = 2000;

// The WAL is copied into the main file at a scene load once it holds this much
// (about 250 one-page saves), and by the writer once it passes the backstop when
// no scene load came in time.
constexpr std::int64_t walSceneBytes = 1 << 20;
constexpr std::int64_t walBackstopBytes = 16 << 20;

// The companions SQLite keeps beside a database file.
constexpr const char* companions[] = {"-wal", "-shm", "-journal"};

struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* clear = nullptr;
};

// Sets `quit` under the lock, wakes the thread and waits for it to end.
void endThread(std::thread& thread, std::mutex& mutex, std::condition_variable& wake, bool& quit) {
    if (!thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
    }
    wake.notify_all();
    thread.join();
}

// Syncs the WAL to the disk off the main thread, about once a second when there
// were writes. It holds a descriptor of its own on the -wal file and never touches
// the connection, so a setter never waits on it.
class WalSyncer {
public:
    // False (the store then relies on its checkpoints alone) when the WAL cannot be opened.
    bool start(const std::string& walPath) {
        stop();
        fd_ = ::open(walPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return false;
        quit_ = false;
        thread_ = std::thread([this] {
            markBackgroundThread();
            loop();
        });
        return true;
    }
    // Ends the thread; what it has not synced yet is the closing checkpoint's to sync.
    void stop() {
        endThread(thread_, mutex_, wake_, quit_);
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    void wrote() { writes_.fetch_add(1, std::memory_order_relaxed); }
    ~WalSyncer() { stop(); }

private:
    void loop() {
        std::uint64_t synced = writes_.load(std::memory_order_relaxed);
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return quit_; })) {
            const std::uint64_t now = writes_.load(std::memory_order_relaxed);
            if (now == synced) continue;
            lock.unlock();
            if (::fdatasync(fd_) == 0) synced = now;
            lock.lock();
        }
    }

    int fd_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    std::atomic<std::uint64_t> writes_{0};
};

// A value as the store holds it. Absent: a key deleted, or read before it was
// ever written (its slot is kept for that first write).
enum class Kind : std::uint8_t { Absent, Int, Real, Text, Other };
struct Value {
    Kind kind = Kind::Absent;
    std::int64_t number = 0;
    double real = 0;
    std::string text;
};

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Every key of the open file, read at open: what the game reads and writes.
// `dirty` marks the keys changed since the last hand-over to the writer.
struct Entry {
    Value value;
    bool dirty = false;
};
using Cache = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

// Changes on their way to the file, in order. Slots keep their strings' storage
// from one use to the next, so handing over a frame's changes allocates nothing
// once the game has been running a little.
struct Batch {
    struct Change {
        std::string key;
        Value value;
    };
    bool clearFirst = false; // every key is deleted before the changes
    std::vector<Change> changes;
    std::size_t count = 0;

    bool empty() const { return !clearFirst && count == 0; }
    void reset() {
        clearFirst = false;
        count = 0;
    }
    Change& add() {
        if (count == changes.size()) changes.emplace_back();
        return changes[count++];
    }
    // Appends the later batch `next`; a clear in it makes what came before moot.
    void append(const Batch& next) {
        if (next.clearFirst) reset();
        clearFirst = clearFirst || next.clearFirst;
        for (std::size_t i = 0; i < next.count; ++i) {
            Change& c = add();
            c.key = next.changes[i].key;
            c.value = next.changes[i].value;
        }
    }
};

bool commitBatch(Connection& conn, Batch& batch);

// Commits the changes handed to it on a thread of its own, so a frame never runs
// SQLite's write path. From a hand-over until its commit is done only this thread
// uses the connection; the main thread touches it only after wait(). A commit
// that fails keeps its changes and tries them again with the next hand-over.
class Writer {
public:
    void start(Connection* conn) {
        stop();
        conn_ = conn;
        quit_ = false;
        lastOk_ = true;
        try {
            // An ordinary thread, not a background one: a frame's saves must
            // reach the file soon after it ends even on a loaded machine.
            thread_ = std::thread([this] { loop(); });
        } catch (const std::system_error&) {
            // No thread: submit() commits in place.
        }
    }
    // Commits what is queued, then ends the thread; changes whose commit failed
    // get one more try here.
    void stop() {
        endThread(thread_, mutex_, wake_, quit_);
        if (conn_ && !working_.empty()) commitBatch(*conn_, working_);
        conn_ = nullptr;
        inbox_.reset();
        working_.reset();
        asked_ = served_ = 0;
    }
    // Takes the batch's changes (it is left empty) and queues their commit.
    void submit(Batch& batch) {
        if (!thread_.joinable()) {
            working_.append(batch);
            batch.reset();
            lastOk_ = commitBatch(*conn_, working_);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (inbox_.empty())
                std::swap(inbox_, batch);
            else
                inbox_.append(batch);
            batch.reset();
            ++asked_;
        }
        wake_.notify_one();
    }
    // Waits for every queued commit; true when the last one went in.
    bool wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return served_ == asked_; });
        return lastOk_;
    }
    ~Writer() { stop(); }

private:
    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return quit_ || asked_ > served_; });
            if (asked_ == served_) return; // quitting, and nothing is left
            const std::uint64_t upTo = asked_;
            if (working_.empty())
                std::swap(working_, inbox_);
            else
                working_.append(inbox_); // after a failed commit: the old changes first
            inbox_.reset();
            lock.unlock();
            const bool ok = commitBatch(*conn_, working_);
            lock.lock();
            lastOk_ = ok;
            served_ = upTo;
            idle_.notify_all();
        }
    }

    Connection* conn_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    Batch inbox_, working_;
    std::uint64_t asked_ = 0, served_ = 0;
    bool quit_ = false;
    bool lastOk_ = true;
};

struct Store {
    Connection conn; // null while the store lives in memory
    std::string path;
    bool writeFailing = false;     // the writer logged a failed save; quiet until one works again
    bool wal = false;              // a file in WAL mode: sync() and betweenScenes() have work
    std::atomic<int> walFrames{0}; // frames in the WAL since the last checkpoint, from the WAL hook
    int frameBytes = 4096 + 24;
    bool inFrame = false; // between beginFrame() and endFrame()
    Cache cache;
    std::vector<Cache::value_type*> dirty; // in the order first changed
    bool clearPending = false;             // deleteAll() since the last hand-over
    Batch pending;
    Writer writer;
    WalSyncer syncer;
};

// Damaged: SQLite (or our own checks) says the file is not a good preferences
// file, so it is moved aside. Unusable: anything else; the file is left alone.
// Foreign: the file is sound but the -wal beside it belongs to another file.
enum class Outcome { Ok, Busy, Damaged, Unusable, Foreign };

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
    Connection conn;
};

void release(Connection& c) {
    for (sqlite3_stmt* st : {c.set, c.del, c.clear}) sqlite3_finalize(st);
    sqlite3_close(c.db);
    c = Connection{};
}

Store& store() {
    static Store s;
    static const bool registered = (Statics::registerReset([] { Prefs::close(); }), true);
    (void)registered;
    return s;
}

bool isBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs one constant statement to its end; the first column of the first row goes to *firstRow.
int run(sqlite3* db, const char* sql, std::string* firstRow = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && firstRow) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        *firstRow = text ? reinterpret_cast<const char*>(text) : "";
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int prepare(sqlite3* db, const char* sql, sqlite3_stmt** st) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
}

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Attempt failed(Attempt& a, int rc, const std::string& why) {
    a.outcome = isBusy(rc) ? Outcome::Busy : isDamage(rc) ? Outcome::Damaged : Outcome::Unusable;
    a.reason = why.empty() ? std::string(sqlite3_errstr(rc)) : why;
    release(a.conn);
    return std::move(a);
}

Attempt failed(Attempt& a, int rc) {
    const char* msg = a.conn.db ? sqlite3_errmsg(a.conn.db) : sqlite3_errstr(rc);
    return failed(a, rc, msg);
}

// Every preferences file carries an id of its own in its header (SQLite's
// application_id), written when the file is made. A WAL of ours always begins
// with a copy of the header page, id included, so after SQLite has replayed a
// WAL the id it reads is the WAL's file's: one that differs from the id on disk
// means the WAL was written for another file (copied in beside this one, or
// left over from a file since replaced). Replaying it would put that file's
// pages into this one: integrity_check passes, and the saves read are another
// file's. 0 (no id) is a file from before ids, which is taken as it is.
std::uint32_t idOnDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    unsigned char b[4] = {};
    const bool read = ::pread(fd, b, sizeof b, 68) == static_cast<ssize_t>(sizeof b);
    ::close(fd);
    return read ? (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3] : 0;
}

std::uint32_t idOf(sqlite3* db) {
    std::string row;
    if (run(db, "PRAGMA application_id", &row) != SQLITE_OK) return 0;
    return static_cast<std::uint32_t>(std::strtoll(row.c_str(), nullptr, 10));
}

// Gives the file an id when it has none (a fresh file, or one from before ids).
void giveId(sqlite3* db) {
    if (idOf(db) != 0) return;
    std::random_device entropy;
    std::uint32_t id = 0;
    while (id == 0)
        id = entropy() ^ static_cast<std::uint32_t>(::getpid()) ^ static_cast<std::uint32_t>(std::time(nullptr));
    run(db, ("PRAGMA application_id = " + std::to_string(static_cast<std::int32_t>(id))).c_str());
}

// Opens and readies one connection: check, journal, table, cached statements.
// `expectedId` (when not 0) is the id on disk, which a WAL replayed must carry.
Attempt connect(const std::string& path, PrefsJournal journal, bool create, bool check, std::uint32_t expectedId = 0) {
    Attempt a;
    const bool memory = path == ":memory:";
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &a.conn.db, flags, nullptr);
    if (rc != SQLITE_OK) return failed(a, rc);
    sqlite3_extended_result_codes(a.conn.db, 1);
    // SQLite quietly opens a file it may not write read-only; every save would then fail.
    if (!memory && sqlite3_db_readonly(a.conn.db, "main") == 1)
        return failed(a, SQLITE_READONLY, "the file cannot be written");
    sqlite3_busy_timeout(a.conn.db, busyTimeoutMs);
    // Until the file has passed, closing must not checkpoint into it or drop its WAL.
    sqlite3_db_config(a.conn.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string row;
    // Held by this connection alone from its first read to its close: the WAL index
    // lives in the connection's memory instead of a -shm file, and a commit takes no
    // file locks. It must come before the first read of a file already in WAL mode.
    if (!memory && journal == PrefsJournal::Wal &&
        ((rc = run(a.conn.db, "PRAGMA locking_mode=EXCLUSIVE", &row)) != SQLITE_OK || row != "exclusive"))
        return failed(a, rc == SQLITE_OK ? SQLITE_CANTOPEN : rc, "locking mode stays " + row);
    if (check) {
        if ((rc = run(a.conn.db, "PRAGMA integrity_check", &row)) != SQLITE_OK) return failed(a, rc);
        if (row != "ok") return failed(a, SQLITE_CORRUPT, "integrity_check: " + LogText::clean(row, 120));
        if (expectedId != 0 && idOf(a.conn.db) != expectedId) {
            release(a.conn); // not checkpointed: the file keeps its own pages
            a.outcome = Outcome::Foreign;
            a.reason = "its WAL belongs to another file";
            return a;
        }
    }
    if (!memory) {
        const bool wal = journal == PrefsJournal::Wal;
        if ((rc = run(a.conn.db, wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=OFF", &row)) != SQLITE_OK)
            return failed(a, rc);
        if (row != (wal ? "wal" : "off")) return failed(a, SQLITE_CANTOPEN, "journal mode stays " + row);
        // NORMAL: a commit is a write to the WAL, synced later by the store's thread.
        if ((rc = run(a.conn.db, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=OFF")) != SQLITE_OK)
            return failed(a, rc);
        if (wal && (rc = run(a.conn.db, "PRAGMA wal_autocheckpoint=0")) != SQLITE_OK) return failed(a, rc);
    }
    if ((rc = run(a.conn.db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)")) != SQLITE_OK)
        return failed(a, rc);
    if ((rc = prepare(a.conn.db,
                      "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                      &a.conn.set)) != SQLITE_OK ||
        (rc = prepare(a.conn.db, "DELETE FROM prefs WHERE key = ?1", &a.conn.del)) != SQLITE_OK ||
        (rc = prepare(a.conn.db, "DELETE FROM prefs", &a.conn.clear)) != SQLITE_OK) {
        Attempt foreign = failed(a, rc, std::string("not a preferences file: ") + sqlite3_errmsg(a.conn.db));
        if (foreign.outcome == Outcome::Unusable) foreign.outcome = Outcome::Damaged; // another program's table
        return foreign;
    }
    sqlite3_db_config(a.conn.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return a;
}

// Why an existing path cannot be a preferences file before SQLite even looks, or "".
std::string precheck(const std::string& path) {
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec) return ec.message();
    if (!fs::is_regular_file(status)) return "not a regular file";
    // SQLite takes a zero-length file for a new empty database; ours never are,
    // so one means the saved data was lost (a truncating crash, say).
    if (fs::file_size(path, ec) == 0 && !ec) return "empty file";
    return ec ? ec.message() : std::string();
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void syncPath(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string parentOf(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

// Removes `path`'s SQLite companions; "" or the reason one stays.
std::string removeCompanions(const std::string& path) {
    for (const char* suffix : companions) {
        std::error_code ec;
        fs::remove(path + suffix, ec);
        if (ec) return path + suffix + ": " + ec.message();
    }
    return {};
}

// Removes the temporary files of fresh starts that ended before linking theirs
// into place (killed, or the disk was full): those of processes no longer running.
void removeStaleTemporaries(const std::string& path) {
    const std::string prefix = fs::path(path).filename().string() + ".new-";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(parentOf(path), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        const std::size_t digits = rest.find_first_not_of("0123456789");
        if (digits == 0) continue;
        const long pid = std::strtol(rest.substr(0, digits).c_str(), nullptr, 10);
        if (pid <= 0 || pid > INT_MAX || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        fs::remove(entry.path(), ignored);
    }
}

// Makes a new, empty preferences file at `path` (which must not exist); "" or why not.
// Two copies of the game starting at once on a fresh folder both get here: each
// builds its own temporary file and links it into place only if the name is still
// free, so the first one wins and the other simply opens it. Renaming over it
// instead would leave the first copy saving into a file nobody can see.
std::string createFresh(const std::string& path, PrefsJournal journal) {
    std::error_code ec;
    if (!fs::is_directory(parentOf(path), ec)) return "no folder " + parentOf(path);
    removeStaleTemporaries(path);
    const std::string temp = path + ".new-" + std::to_string(::getpid());
    auto fail = [&](std::string why) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        removeCompanions(temp);
        return why;
    };
    fs::remove(temp, ec);
    if (std::string err = removeCompanions(temp); !err.empty()) return err;
    Attempt a = connect(temp, journal, /*create=*/true, /*check=*/false);
    if (a.outcome != Outcome::Ok) return fail(a.reason);
    giveId(a.conn.db);
    release(a.conn); // checkpoints: the table now lives in the main file
    syncPath(temp, O_RDONLY);
    // A -wal left beside a missing main file would be replayed into the new one.
    if (!exists(path))
        if (std::string err = removeCompanions(path); !err.empty()) return fail(err);
    if (::link(temp.c_str(), path.c_str()) == 0 || errno == EEXIST) {
        fs::remove(temp, ec);
    } else {
        fs::rename(temp, path, ec); // a file system without hard links
        if (ec) return fail(ec.message());
    }
    syncPath(parentOf(path), O_RDONLY | O_DIRECTORY);
    return {};
}

std::string timestamp() {
    const DateTime now = WallClock::systemNow();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                  now.second);
    return text;
}

// Renames `path` and its companions to `path`.damaged-<time>; the new name, or "" with *error.
std::string moveAside(const std::string& path, std::string* error) {
    const std::string base = path + ".damaged-" + timestamp();
    std::string aside = base;
    auto taken = [](const std::string& name) {
        return exists(name) || exists(name + "-wal") || exists(name + "-shm") || exists(name + "-journal");
    };
    for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        *error = ec.message();
        return {};
    }
    for (const char* suffix : companions)
        if (exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
    // A companion that would not move is removed by createFresh, or stops it.
    return aside;
}

void adopt(Attempt& a, const std::string& path) {
    Store& s = store();
    s.conn = a.conn;
    a.conn = Connection{};
    s.path = path;
    s.writeFailing = false;
}

void bindKey(sqlite3_stmt* st, std::string_view key) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    sqlite3_bind_text(st, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Logs the first of a run of failed saves; `what` names them.
void reportFailed(const std::string& what, sqlite3* db) {
    Store& s = store();
    if (s.writeFailing) return;
    s.writeFailing = true;
    Log::error("prefs: cannot save " + what + " (" + sqlite3_errmsg(db) +
               "); further failures are not logged until a save works");
}

// Steps a bound statement to its end and clears it.
bool step(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

// One transaction for the whole batch: a kill or a failure leaves all of it or
// none. On success the batch is emptied; on failure it is kept for another try.
bool commitBatch(Connection& conn, Batch& batch) {
    if (batch.empty()) return true;
    std::string failedKey;
    bool ok = run(conn.db, "BEGIN IMMEDIATE") == SQLITE_OK;
    if (ok && batch.clearFirst) ok = step(conn.clear);
    for (std::size_t i = 0; ok && i < batch.count; ++i) {
        const Batch::Change& c = batch.changes[i];
        sqlite3_stmt* st = c.value.kind == Kind::Absent ? conn.del : conn.set;
        bindKey(st, c.key);
        switch (c.value.kind) {
        case Kind::Int: sqlite3_bind_int64(st, 2, c.value.number); break;
        case Kind::Real: sqlite3_bind_double(st, 2, c.value.real); break;
        case Kind::Text:
            sqlite3_bind_text(st, 2, c.value.text.data(), static_cast<int>(c.value.text.size()), SQLITE_STATIC);
            break;
        case Kind::Absent:
        case Kind::Other: break;
        }
        ok = step(st);
        if (!ok) failedKey = c.key;
    }
    if (ok) ok = run(conn.db, "COMMIT") == SQLITE_OK;
    Store& s = store();
    if (!ok) {
        const bool one = batch.count == 1 && !batch.clearFirst;
        const std::string& key = failedKey.empty() && one ? batch.changes[0].key : failedKey;
        reportFailed(key.empty() ? std::to_string(batch.count) + " changes" : "\"" + LogText::clean(key) + "\"",
                     conn.db);
        run(conn.db, "ROLLBACK");
        return false;
    }
    s.writeFailing = false;
    s.syncer.wrote();
    batch.reset();
    return true;
}

// Reads every key of the file just adopted into the cache.
void loadCache() {
    Store& s = store();
    s.cache.clear();
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(s.conn.db, "SELECT key, value FROM prefs", -1, &all, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(all) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        Value v;
        switch (sqlite3_column_type(all, 1)) {
        case SQLITE_INTEGER:
            v.kind = Kind::Int;
            v.number = sqlite3_column_int64(all, 1);
            break;
        case SQLITE_FLOAT:
            v.kind = Kind::Real;
            v.real = sqlite3_column_double(all, 1);
            break;
        case SQLITE_TEXT: {
            v.kind = Kind::Text;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
            v.text.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 1)));
            break;
        }
        default: v.kind = Kind::Other; // a NULL or a blob: present, but no type the getters give
        }
        std::string name(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 0)));
        s.cache[std::move(name)].value = std::move(v);
    }
    sqlite3_finalize(all);
}

// Hands the changes made since the last call to the writer.
void handOver() {
    Store& s = store();
    if (!s.conn.db) { // in memory: the cache is the whole store
        for (auto* node : s.dirty) node->second.dirty = false;
        s.dirty.clear();
        s.clearPending = false;
        return;
    }
    if (s.dirty.empty() && !s.clearPending) return;
    s.pending.clearFirst = s.clearPending;
    for (auto* node : s.dirty) {
        Batch::Change& c = s.pending.add();
        c.key = node->first;
        c.value = node->second.value;
        node->second.dirty = false;
    }
    s.dirty.clear();
    s.clearPending = false;
    s.writer.submit(s.pending);
}

// Hands the changes over and waits for their commit; the result is the setter's.
bool commitNow() {
    handOver();
    return store().writer.wait() || !store().conn.db;
}

void markDirty(Cache::value_type& node) {
    if (node.second.dirty) return;
    node.second.dirty = true;
    store().dirty.push_back(&node);
}

// After a change: inside a frame it waits for the frame's end; outside one it is
// committed now.
bool changed(Cache::value_type& node) {
    markDirty(node);
    return store().inFrame || commitNow();
}

// The key's slot, made when missing. A key read before it was ever written keeps
// its slot too: the game reads its keys at load and writes them mid-run, and the
// first write then allocates nothing.
Cache::value_type& entry(std::string_view key) {
    Cache& cache = store().cache;
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(std::string(key), Entry{}).first;
    return *it;
}

const Value* find(std::string_view key) {
    Value& v = entry(key).second.value;
    return v.kind == Kind::Absent ? nullptr : &v;
}
} // namespace

namespace {
// Why `path` cannot be used, for a failure that is no fault of the file: the
// folder is named when it is the folder that cannot be written.
void reportUnusable(const std::string& path, const std::string& reason, bool present) {
    const std::string folder = parentOf(path);
    if (::access(folder.c_str(), W_OK) != 0) {
        Log::error("prefs: the data folder " + folder + " cannot be written (" + reason + "); " +
                   (present ? "its prefs.db is left untouched and " : "") + "saves are kept in memory for this run");
        return;
    }
    Log::error("prefs: " + path + (present ? " cannot be used (" : " cannot be created (") + reason + "); " +
               (present ? "it is left untouched and " : "") + "saves are kept in memory for this run");
}

// Copies the whole WAL into the main file, with a sync of each (milliseconds on
// a busy disk). With the file held by this connection nothing can stop it part
// way; true when every frame went in.
bool checkpoint(sqlite3* db) {
    Store& s = store();
    int walFrames = 0, copied = 0;
    const bool ok =
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walFrames, &copied) == SQLITE_OK &&
        copied == walFrames;
    if (ok) s.walFrames.store(0);
    return ok;
}

// The first commit into an empty or fully copied WAL writes a new WAL header and
// syncs it. Rewriting the file's user_version unchanged makes that commit here,
// outside a frame, so the game's next save is a plain append again.
void startWalHeader(sqlite3* db) {
    std::string version;
    if (run(db, "PRAGMA user_version", &version) != SQLITE_OK) return;
    run(db, ("PRAGMA user_version = " + std::to_string(std::atoi(version.c_str()))).c_str());
}

// After every commit, on the writer's thread. betweenScenes() keeps the WAL near
// its size; this is the backstop for a game that never calls it.
int walCommitted(void*, sqlite3* db, const char*, int frames) {
    Store& s = store();
    s.walFrames.store(frames);
    if (static_cast<std::int64_t>(frames) * s.frameBytes > walBackstopBytes) checkpoint(db);
    return SQLITE_OK;
}

// Sets up the WAL's upkeep for the file just adopted.
void startWal(const std::string& path) {
    Store& s = store();
    s.wal = true;
    s.walFrames.store(0);
    std::string pageSize;
    if (run(s.conn.db, "PRAGMA page_size", &pageSize) == SQLITE_OK) s.frameBytes = std::atoi(pageSize.c_str()) + 24;
    sqlite3_wal_hook(s.conn.db, walCommitted, nullptr);
    startWalHeader(s.conn.db);
    if (!s.syncer.start(path + "-wal"))
        Log::warning("prefs: cannot open " + path + "-wal for syncing; saves reach the disk at scene loads and quit");
}

// Makes the file just adopted the live store.
void useFile(const std::string& path, PrefsJournal journal) {
    Store& s = store();
    giveId(s.conn.db);
    if (journal == PrefsJournal::Wal) startWal(path);
    loadCache();
    s.writer.start(&s.conn);
}

// Opens the file just made or checked; false after reporting why not.
bool openChecked(const std::string& path, PrefsJournal journal, std::string* reason) {
    Attempt a = connect(path, journal, false, true);
    if (a.outcome != Outcome::Ok) {
        *reason = a.reason;
        return false;
    }
    adopt(a, path);
    useFile(path, journal);
    return true;
}
} // namespace

bool Prefs::open(const std::string& path, PrefsJournal journal) {
    close();
    std::string err;
    if (!exists(path)) {
        err = createFresh(path, journal);
        if (err.empty() && openChecked(path, journal, &err)) return true;
        reportUnusable(path, err, false);
        return false;
    }

    std::string reason = precheck(path);
    Outcome outcome = Outcome::Damaged;
    if (reason.empty()) {
        Attempt a = connect(path, journal, false, true, exists(path + "-wal") ? idOnDisk(path) : 0);
        if (a.outcome == Outcome::Foreign) {
            // The file's own saves are what it holds without that WAL.
            std::string aside = path + "-wal.foreign-" + timestamp();
            for (int n = 2; exists(aside); ++n) aside = path + "-wal.foreign-" + timestamp() + "-" + std::to_string(n);
            std::error_code ec;
            fs::rename(path + "-wal", aside, ec);
            fs::remove(path + "-shm", ec);
            if (exists(path + "-wal")) {
                Log::error("prefs: " + path +
                           "-wal belongs to another file and cannot be moved aside; preferences "
                           "kept in memory only");
                return false;
            }
            Log::error("prefs: " + path + "-wal belongs to another file; moved aside to " + aside +
                       "; the file's own saves are kept");
            a = connect(path, journal, false, true);
        }
        if (a.outcome == Outcome::Ok) {
            adopt(a, path);
            useFile(path, journal);
            return true;
        }
        outcome = a.outcome;
        reason = a.reason;
    } else if (reason != "empty file" && reason != "not a regular file") {
        outcome = Outcome::Unusable; // it could not even be looked at
    }
    if (outcome == Outcome::Busy) {
        Log::error("prefs: " + path + " is in use by another process (" + reason +
                   "); preferences kept in memory only");
        return false;
    }
    if (outcome == Outcome::Unusable) {
        reportUnusable(path, reason, true);
        return false;
    }

    std::string moveError;
    std::string aside = moveAside(path, &moveError);
    if (aside.empty()) {
        Log::error("prefs: " + path + " is damaged (" + reason + ") and cannot be moved aside (" + moveError +
                   "); preferences kept in memory only");
        return false;
    }
    err = createFresh(path, journal);
    if (err.empty() && openChecked(path, journal, &err)) {
        Log::error("prefs: " + path + " is damaged (" + reason + "); moved aside to " + aside +
                   "; starting from defaults");
        return true;
    }
    Log::error("prefs: " + path + " is damaged (" + reason + "); moved aside to " + aside +
               ", but a fresh file cannot be made (" + err + "); preferences kept in memory only");
    return false;
}

bool Prefs::openInDataDir(const std::string& dataDirOption) {
    close();
    std::string dir = DataFolder::open(dataDirOption);
    if (dir.empty()) return false;
    return open((fs::path(dir) / fileName).string());
}

void Prefs::beginFrame() {
    Store& s = store();
    handOver(); // from a frame that never reached its end
    s.inFrame = true;
}

void Prefs::endFrame() {
    Store& s = store();
    s.inFrame = false;
    handOver();
}

bool Prefs::sync() {
    Store& s = store();
    handOver();
    s.writer.wait();
    if (!s.wal || !s.conn.db || !checkpoint(s.conn.db)) return false;
    startWalHeader(s.conn.db);
    return true;
}

bool Prefs::betweenScenes() {
    Store& s = store();
    if (!s.wal || !s.conn.db || static_cast<std::int64_t>(s.walFrames.load()) * s.frameBytes <= walSceneBytes)
        return true;
    return sync();
}

void Prefs::close() {
    Store& s = store();
    s.inFrame = false;
    handOver();
    s.writer.stop(); // after committing what it was given
    s.syncer.stop();
    release(s.conn); // the last close of a WAL copies it all in, synced, and removes it
    s.cache.clear();
    s.dirty.clear();
    s.clearPending = false;
    s.pending.reset();
    s.path.clear();
    s.writeFailing = false;
    s.wal = false;
    s.walFrames.store(0);
}

const std::string& Prefs::path() {
    return store().path;
}

int Prefs::getInt(std::string_view key, int defaultValue) {
    const Value* v = find(key);
    if (!v || v->kind != Kind::Int || v->number < INT_MIN || v->number > INT_MAX) return defaultValue;
    return static_cast<int>(v->number);
}

float Prefs::getFloat(std::string_view key, float defaultValue) {
    const Value* v = find(key);
    return v && v->kind == Kind::Real ? static_cast<float>(v->real) : defaultValue;
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    const Value* v = find(key);
    return v && v->kind == Kind::Text ? v->text : std::string(defaultValue);
}

bool Prefs::setInt(std::string_view key, int value) {
    auto& node = entry(key);
    node.second.value.kind = Kind::Int;
    node.second.value.number = value;
    return changed(node);
}

bool Prefs::setInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    // Changed together, they reach the file in one transaction.
    for (const auto& [key, value] : values) {
        auto& node = entry(key);
        node.second.value.kind = Kind::Int;
        node.second.value.number = value;
        markDirty(node);
    }
    return store().inFrame || commitNow();
}

bool Prefs::setFloat(std::string_view key, float value) {
    auto& node = entry(key);
    node.second.value.kind = Kind::Real;
    node.second.value.real = value; // exact: every float is a double
    return changed(node);
}

bool Prefs::setString(std::string_view key, std::string_view value) {
    auto& node = entry(key);
    node.second.value.kind = Kind::Text;
    node.second.value.text.assign(value.data(), value.size());
    return changed(node);
}

void Prefs::visit(const std::function<void(std::string_view key, const StoredValue& value)>& fn) {
    for (const auto& [key, entry] : store().cache) {
        const Value& v = entry.value;
        StoredValue out;
        if (v.kind == Kind::Int) {
            out.type = StoredValue::Type::Int;
            out.number = v.number;
        } else if (v.kind == Kind::Real) {
            out.type = StoredValue::Type::Float;
            out.real = v.real;
        } else if (v.kind == Kind::Text) {
            out.type = StoredValue::Type::Text;
            out.text = v.text;
        } else {
            continue;
        }
        fn(key, out);
    }
}

bool Prefs::hasKey(std::string_view key) {
    return find(key) != nullptr;
}

bool Prefs::deleteKey(std::string_view key) {
    Cache& cache = store().cache;
    auto it = cache.find(key);
    if (it == cache.end() || it->second.value.kind == Kind::Absent) return true;
    it->second.value.kind = Kind::Absent;
    return changed(*it);
}

bool Prefs::deleteAll() {
    Store& s = store();
    s.dirty.clear(); // the clear covers every change made before it
    s.cache.clear();
    s.clearPending = true;
    return s.inFrame || commitNow();
}

} // namespace spin
