// The store is one table of (key, value) where the value column has no declared
// type, so SQLite keeps each value's own storage class (integer, real, text) and a
// read of another type is told apart by the column type alone.
//
// Opening is where the care goes. SQLite opens most damaged files without
// complaint and fails on some later statement, so every existing file is run
// through `PRAGMA quick_check` before play uses it. A file that fails (or is not a
// database, or is empty) is renamed aside with its -wal and -shm files, untouched,
// and a fresh file takes its place. A file that is merely locked by another process
// is never moved: that would throw away a healthy save. Fresh files are built under
// a temporary name and linked into place, so the real name never holds a file
// half-made by an interrupted start, and two copies of the game starting at once
// end up sharing one file.
#include "platform/prefs/Prefs.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/prefs/DataFolder.h"

namespace spin {
namespace fs = std::filesystem;

namespace {
// Long enough for another connection's commit or checkpoint, short enough not to
// stall a frame for long when something else holds the file.
constexpr int busyTimeoutMs = 250;

// The companions SQLite keeps beside a database file.
constexpr const char* companions[] = {"-wal", "-shm", "-journal"};

struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* clear = nullptr;
};

struct Store {
    Connection conn;
    std::string path;
    bool writeFailing = false; // a failed save was logged; quiet until one works again
};

enum class Outcome { Ok, Busy, Damaged };

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
    Connection conn;
};

void release(Connection& c) {
    for (sqlite3_stmt* st : {c.get, c.set, c.del, c.clear}) sqlite3_finalize(st);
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

Attempt failed(Attempt& a, int rc, const std::string& why) {
    a.outcome = isBusy(rc) ? Outcome::Busy : Outcome::Damaged;
    a.reason = why.empty() ? std::string(sqlite3_errstr(rc)) : why;
    release(a.conn);
    return std::move(a);
}

Attempt failed(Attempt& a, int rc) {
    const char* msg = a.conn.db ? sqlite3_errmsg(a.conn.db) : sqlite3_errstr(rc);
    return failed(a, rc, msg);
}

// Opens and readies one connection: check, journal, table, cached statements.
Attempt connect(const std::string& path, PrefsJournal journal, bool create, bool check) {
    Attempt a;
    const bool memory = path == ":memory:";
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &a.conn.db, flags, nullptr);
    if (rc != SQLITE_OK) return failed(a, rc);
    sqlite3_extended_result_codes(a.conn.db, 1);
    sqlite3_busy_timeout(a.conn.db, busyTimeoutMs);
    // Until the file has passed, closing must not checkpoint into it or drop its WAL.
    sqlite3_db_config(a.conn.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string row;
    if (check) {
        if ((rc = run(a.conn.db, "PRAGMA quick_check", &row)) != SQLITE_OK) return failed(a, rc);
        if (row != "ok") return failed(a, SQLITE_CORRUPT, "quick_check: " + row.substr(0, 120));
    }
    if (!memory) {
        const bool wal = journal == PrefsJournal::Wal;
        if ((rc = run(a.conn.db, wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=OFF", &row)) != SQLITE_OK)
            return failed(a, rc);
        if (row != (wal ? "wal" : "off")) return failed(a, SQLITE_CANTOPEN, "journal mode stays " + row);
        if ((rc = run(a.conn.db, wal ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF")) != SQLITE_OK)
            return failed(a, rc);
    }
    if ((rc = run(a.conn.db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)")) != SQLITE_OK)
        return failed(a, rc);
    if ((rc = prepare(a.conn.db, "SELECT value FROM prefs WHERE key = ?1", &a.conn.get)) != SQLITE_OK ||
        (rc = prepare(a.conn.db,
                      "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                      &a.conn.set)) != SQLITE_OK ||
        (rc = prepare(a.conn.db, "DELETE FROM prefs WHERE key = ?1", &a.conn.del)) != SQLITE_OK ||
        (rc = prepare(a.conn.db, "DELETE FROM prefs", &a.conn.clear)) != SQLITE_OK)
        return failed(a, rc, std::string("not a preferences file: ") + sqlite3_errmsg(a.conn.db));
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
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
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

// The live connection, opening the in-memory store when no file is open. Null only
// when SQLite cannot even make a memory database; callers then give defaults.
Connection* live() {
    Store& s = store();
    if (!s.conn.db) {
        Attempt a = connect(":memory:", PrefsJournal::Wal, true, false);
        if (a.outcome != Outcome::Ok) {
            Log::error("prefs: cannot make an in-memory store (" + a.reason + ")");
            return nullptr;
        }
        adopt(a, {});
    }
    return &s.conn;
}

void bindKey(sqlite3_stmt* st, std::string_view key) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    sqlite3_bind_text(st, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Steps a bound statement to its end; logs the first of a run of failures.
bool write(sqlite3_stmt* st, std::string_view key) {
    Store& s = store();
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) {
        s.writeFailing = false;
    } else if (!s.writeFailing) {
        s.writeFailing = true;
        Log::error("prefs: cannot save \"" + std::string(key) + "\" (" + sqlite3_errmsg(s.conn.db) +
                   "); further failures are not logged until a save works");
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

// Steps the lookup of `key`; true with the row ready when it exists. Caller resets.
bool lookup(Connection& c, std::string_view key) {
    bindKey(c.get, key);
    return sqlite3_step(c.get) == SQLITE_ROW;
}

void endLookup(Connection& c) {
    sqlite3_reset(c.get);
    sqlite3_clear_bindings(c.get);
}
} // namespace

bool Prefs::open(const std::string& path, PrefsJournal journal) {
    close();
    if (!exists(path)) {
        std::string err = createFresh(path, journal);
        if (err.empty()) {
            Attempt a = connect(path, journal, false, true);
            if (a.outcome == Outcome::Ok) {
                adopt(a, path);
                return true;
            }
            err = a.reason;
        }
        Log::error("prefs: cannot create " + path + " (" + err + "); preferences kept in memory only");
        return false;
    }

    std::string reason = precheck(path);
    if (reason.empty()) {
        Attempt a = connect(path, journal, false, true);
        if (a.outcome == Outcome::Ok) {
            adopt(a, path);
            return true;
        }
        if (a.outcome == Outcome::Busy) {
            Log::error("prefs: " + path + " is in use by another process (" + a.reason +
                       "); preferences kept in memory only");
            return false;
        }
        reason = a.reason;
    }

    std::string moveError;
    std::string aside = moveAside(path, &moveError);
    if (aside.empty()) {
        Log::error("prefs: " + path + " is damaged (" + reason + ") and cannot be moved aside (" + moveError +
                   "); preferences kept in memory only");
        return false;
    }
    std::string err = createFresh(path, journal);
    if (err.empty()) {
        Attempt a = connect(path, journal, false, true);
        if (a.outcome == Outcome::Ok) {
            Log::error("prefs: " + path + " is damaged (" + reason + "); moved aside to " + aside +
                       "; starting from defaults");
            adopt(a, path);
            return true;
        }
        err = a.reason;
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

void Prefs::close() {
    Store& s = store();
    release(s.conn);
    s.path.clear();
    s.writeFailing = false;
}

const std::string& Prefs::path() { return store().path; }

int Prefs::getInt(std::string_view key, int defaultValue) {
    Connection* c = live();
    if (!c) return defaultValue;
    int result = defaultValue;
    if (lookup(*c, key) && sqlite3_column_type(c->get, 0) == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(c->get, 0);
        if (v >= INT_MIN && v <= INT_MAX) result = static_cast<int>(v);
    }
    endLookup(*c);
    return result;
}

float Prefs::getFloat(std::string_view key, float defaultValue) {
    Connection* c = live();
    if (!c) return defaultValue;
    float result = defaultValue;
    if (lookup(*c, key) && sqlite3_column_type(c->get, 0) == SQLITE_FLOAT)
        result = static_cast<float>(sqlite3_column_double(c->get, 0));
    endLookup(*c);
    return result;
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    Connection* c = live();
    if (!c) return std::string(defaultValue);
    std::string result(defaultValue);
    if (lookup(*c, key) && sqlite3_column_type(c->get, 0) == SQLITE_TEXT) {
        const unsigned char* text = sqlite3_column_text(c->get, 0);
        result.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(c->get, 0)));
    }
    endLookup(*c);
    return result;
}

bool Prefs::setInt(std::string_view key, int value) {
    Connection* c = live();
    if (!c) return false;
    bindKey(c->set, key);
    sqlite3_bind_int64(c->set, 2, value);
    return write(c->set, key);
}

bool Prefs::setFloat(std::string_view key, float value) {
    Connection* c = live();
    if (!c) return false;
    bindKey(c->set, key);
    sqlite3_bind_double(c->set, 2, value); // exact: every float is a double
    return write(c->set, key);
}

bool Prefs::setString(std::string_view key, std::string_view value) {
    Connection* c = live();
    if (!c) return false;
    bindKey(c->set, key);
    sqlite3_bind_text(c->set, 2, value.empty() ? "" : value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    return write(c->set, key);
}

bool Prefs::hasKey(std::string_view key) {
    Connection* c = live();
    if (!c) return false;
    bool found = lookup(*c, key);
    endLookup(*c);
    return found;
}

bool Prefs::deleteKey(std::string_view key) {
    Connection* c = live();
    if (!c) return false;
    bindKey(c->del, key);
    return write(c->del, key);
}

bool Prefs::deleteAll() {
    Connection* c = live();
    if (!c) return false;
    return write(c->clear, "*");
}

} // namespace spin
