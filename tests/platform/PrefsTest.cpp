/*
 * Drives the preferences store through real files: values are written, the store is closed and
 * opened again, and what comes back is compared. Other tests first damage, lock or block the file,
 * then check what the open returned, what it logged, what was moved aside and whether play goes on
 * in a fresh file or in memory. The PrefsFolder fixture gives each TEST_F a folder of its own and
 * closes the store afterwards. The store is reached through static calls and shared by the whole
 * process, so a test closes it before changing the file from outside, and makes its LogCapture
 * just before the open it watches.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "PrefsFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/Prefs.h"

using namespace spin;
namespace fs = std::filesystem;

namespace {
using PrefsFiles = test::PrefsFolder;

// Gives an empty string when the file cannot be opened, so a match against non-empty text also
// proves that the file exists.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::string& bytes) {
    // Truncation drops longer old content, and the stream closes on return, so the bytes are in
    // the file before the store next opens it.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string randomBytes(std::size_t n, unsigned seed) {
    // The generator's sequence is fixed by the standard, so one seed gives the same bytes in each
    // run and a failing case can be repeated.
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Runs constant SQL on a file behind the store's back.
void rawSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // On success err is still null, which sqlite3_free accepts.
    sqlite3_free(err);
    sqlite3_close(db);
}

// prefs.db.damaged-YYYYMMDD-HHMMSS, with "-N" when that second was taken already.
bool isAsideName(const std::string& name) {
    const std::string prefix = "prefs.db.damaged-";
    // Matches at position 0 only, so a name that merely contains the prefix does not count.
    if (name.rfind(prefix, 0) != 0) return false;
    const std::string stamp = name.substr(prefix.size());
    auto digits = [&](std::size_t from, std::size_t n) {
        // The size is tested first, so the iterators below never pass the end of a short stamp.
        return stamp.size() >= from + n &&
               std::all_of(stamp.begin() + from, stamp.begin() + from + n, [](char c) { return c >= '0' && c <= '9'; });
    };
    // With exactly 8 characters, stamp[8] reads the string's terminating null, which is allowed
    // and is not '-', so the name is refused.
    if (!digits(0, 8) || stamp[8] != '-' || !digits(9, 6)) return false;
    // Date, dash and time make 8 + 1 + 6 = 15 characters. Anything longer needs a dash and at
    // least one digit: "-2" gives 17 characters and passes, a bare "-" gives 16 and fails. A
    // companion ending in "-wal" fails too, because 'w' is no digit.
    return stamp.size() == 15 || (stamp[15] == '-' && stamp.size() > 16 && digits(16, stamp.size() - 16));
}

// The moved-aside main files in `dir` (their companions not counted).
std::vector<fs::path> asideFiles(const fs::path& dir) {
    // Directory order is unspecified, so callers must not rely on which copy comes first.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (isAsideName(entry.path().filename().string())) found.push_back(entry.path());
    return found;
}
} // namespace

TEST_F(PrefsFiles, ValuesSurviveCloseAndReopen) {
    // The explicit length keeps the bytes after the embedded null; without it the string would end
    // at "a".
    const std::string nul("a\0b", 3);
    // Larger than the largest SQLite page, so the value has to be spread over several pages and
    // joined again on reading.
    const std::string longText(100000, 'x');
    ASSERT_TRUE(Prefs::open(file));
    EXPECT_EQ(Prefs::path(), file);
    Prefs::setInt("money", 1250);
    Prefs::setInt("min", INT_MIN);
    Prefs::setInt("max", INT_MAX);
    Prefs::setFloat("TouchpadValue", 0.1f);
    Prefs::setFloat("tiny", 1e-30f);
    Prefs::setFloat("whole", 3.0f);
    Prefs::setString("PlayerName", "Zoë ✓");
    Prefs::setString("empty", "");
    Prefs::setString("nul", nul);
    Prefs::setString("long", longText);
    Prefs::setInt("changed", 1);
    // Replaces an int with text under the same key. After the reopen the text must be there and
    // getInt must give its default, so no trace of the old type may remain.
    Prefs::setString("changed", "now text");
    Prefs::close();
    EXPECT_EQ(Prefs::path(), "");
    EXPECT_FALSE(Prefs::hasKey("money")) << "closed store must not read the file";

    ASSERT_TRUE(Prefs::open(file));
    EXPECT_EQ(Prefs::getInt("money"), 1250);
    EXPECT_EQ(Prefs::getInt("min"), INT_MIN);
    EXPECT_EQ(Prefs::getInt("max"), INT_MAX);
    // Exact comparison is intended: a float widened to double and narrowed again loses nothing,
    // while a value rounded on its way through the file would fail here.
    EXPECT_EQ(Prefs::getFloat("TouchpadValue"), 0.1f);
    EXPECT_EQ(Prefs::getFloat("tiny"), 1e-30f);
    // 3.0f has no fraction, so a file that turned it into an integer would make this read give the
    // default, -1.
    EXPECT_EQ(Prefs::getFloat("whole", -1.0f), 3.0f);
    EXPECT_EQ(Prefs::getString("PlayerName"), "Zoë ✓");
    EXPECT_TRUE(Prefs::hasKey("empty"));
    // A stored empty string is a value, not a missing key, so the default must not replace it.
    EXPECT_EQ(Prefs::getString("empty", "default"), "");
    EXPECT_EQ(Prefs::getString("nul"), nul);
    EXPECT_EQ(Prefs::getString("long"), longText);
    EXPECT_EQ(Prefs::getString("changed"), "now text");
    EXPECT_EQ(Prefs::getInt("changed", -7), -7);
}

// A stored value reads back only as its own type; any other type gives the
// default. Checked after a reopen so the types also survive the file.
TEST_F(PrefsFiles, ReadingAnotherTypeGivesTheDefault) {
    ASSERT_TRUE(Prefs::open(file));
    Prefs::setInt("int", 7);
    Prefs::setFloat("float", 7.0f);
    Prefs::setString("string", "7");
    Prefs::close();
    ASSERT_TRUE(Prefs::open(file));

    struct Case {
        const char* key;
        // An empty optional means that this getter must return the default it was given.
        std::optional<int> asInt;
        std::optional<float> asFloat;
        std::optional<std::string> asString;
    };
    const Case cases[] = {
        {"int", 7, std::nullopt, std::nullopt},
        {"float", std::nullopt, 7.0f, std::nullopt},
        {"string", std::nullopt, std::nullopt, "7"},
        {"missing", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The defaults differ from the stored values, so the two cannot be confused. For the
        // "string" row, getInt must give -1 and not a 7 parsed from the text.
        EXPECT_EQ(Prefs::getInt(c.key, -1), c.asInt.value_or(-1));
        EXPECT_EQ(Prefs::getFloat(c.key, -1.5f), c.asFloat.value_or(-1.5f));
        EXPECT_EQ(Prefs::getString(c.key, "none"), c.asString.value_or("none"));
    }
}

TEST_F(PrefsFiles, DeleteOneAndDeleteAllAreStored) {
    ASSERT_TRUE(Prefs::open(file));
    Prefs::setInt("a", 1);
    Prefs::setFloat("b", 2.0f);
    Prefs::setString("c", "3");
    Prefs::deleteKey("b");
    // Deleting a key that was never set must leave the others alone.
    Prefs::deleteKey("never-set");
    EXPECT_TRUE(Prefs::hasKey("a"));
    EXPECT_FALSE(Prefs::hasKey("b"));
    EXPECT_EQ(Prefs::getFloat("b", 9.0f), 9.0f);
    Prefs::close();

    ASSERT_TRUE(Prefs::open(file));
    EXPECT_EQ(Prefs::getInt("a"), 1);
    EXPECT_FALSE(Prefs::hasKey("b"));
    EXPECT_EQ(Prefs::getString("c"), "3");
    Prefs::deleteAll();
    EXPECT_FALSE(Prefs::hasKey("a"));
    EXPECT_FALSE(Prefs::hasKey("c"));
    // Saved after deleteAll to show that the wipe does not reach later writes: the third open must
    // find this key and none of the older ones.
    Prefs::setInt("after", 5);
    Prefs::close();

    ASSERT_TRUE(Prefs::open(file));
    EXPECT_FALSE(Prefs::hasKey("a"));
    EXPECT_FALSE(Prefs::hasKey("c"));
    EXPECT_EQ(Prefs::getInt("after"), 5);
}

// Without a file the store lives in memory, and an engine reset empties it, so
// tests that never open a file still start from defaults.
TEST(Prefs, WorksInMemoryUntilTheEngineIsReset) {
    // Relies on earlier tests having closed their file, which the fixture's TearDown does.
    EXPECT_EQ(Prefs::path(), "");
    EXPECT_TRUE(Prefs::setInt("home", 1));
    EXPECT_TRUE(Prefs::setString("PlayerName", "Top"));
    EXPECT_EQ(Prefs::getInt("home"), 1);
    EXPECT_EQ(Prefs::getString("PlayerName"), "Top");
    Engine::reset();
    EXPECT_FALSE(Prefs::hasKey("home"));
    EXPECT_EQ(Prefs::getString("PlayerName", "default"), "default");
}

// SQLite opens most damaged files without complaint; each of these must be found
// at open, moved aside untouched with its companions, reported once, and play must
// go on from defaults in a fresh file that keeps later saves.
TEST_F(PrefsFiles, DamagedFileIsMovedAsideAndPlayStartsFromDefaults) {
    struct Case {
        const char* name;
        // Runs while the store is closed and changes the file in place, or replaces it at the same
        // path.
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"zero length", [](const fs::path& p) { fs::resize_file(p, 0); }},
        {"truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2 + 100); }},
        {"zeroed header",
         [](const fs::path& p) {
             std::string bytes = readAll(p);
             // The first 100 bytes are the SQLite database header; the pages' content after them
             // stays intact.
             std::fill(bytes.begin(), bytes.begin() + 100, '\0');
             writeAll(p, bytes);
         }},
        {"random bytes", [](const fs::path& p) { writeAll(p, randomBytes(fs::file_size(p), 11)); }},
        {"damaged page",
         [](const fs::path& p) {
             std::string bytes = readAll(p);
             std::string junk = randomBytes(4096, 12);
             // Replaces 4096 bytes with as many, so the file keeps its size and header and only
             // the content of one page is wrong.
             bytes.replace(4096, 4096, junk); // page 2: the root of the table
             writeAll(p, bytes);
         }},
        {"foreign database",
         [](const fs::path& p) {
             // Removed first, or the SQL would run on the store's own database. The result is a
             // sound SQLite file whose prefs table has other columns, so only a look at the schema
             // can tell it is not the store's.
             fs::remove(p);
             rawSql(p.string(), "CREATE TABLE prefs(name TEXT, score INTEGER); INSERT INTO prefs VALUES('x', 1);");
         }},
        {"directory",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty folder for each case, so that the single aside file counted below is this
        // case's own.
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(Prefs::open(file));
        // 200 values of 400 bytes make 80,000 bytes, enough pages for the truncation to cut real
        // content and for page 2 to exist.
        for (int i = 0; i < 200; ++i) Prefs::setString("k" + std::to_string(i), std::string(400, 'a' + i % 26));
        Prefs::close();
        c.damage(file);
        const bool isDir = fs::is_directory(file);
        // Taken before the reopen, which moves the file away; compared later with the moved copy.
        const std::string damaged = isDir ? std::string() : readAll(file);
        // Written after the damage, so the companions are there at the moment of the open and have
        // to travel with the main file.
        writeAll(file + "-wal", "stale wal");
        writeAll(file + "-shm", "stale shm");

        LogCapture log;
        ASSERT_TRUE(Prefs::open(file));
        // An ASSERT, because the messages below index the first line.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(log.contains("damaged")) << log.lines()[0].text;
        EXPECT_TRUE(log.contains(file)) << log.lines()[0].text;

        auto aside = asideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(log.contains(aside[0].string())) << log.lines()[0].text;
        if (isDir)
            EXPECT_TRUE(fs::is_directory(aside[0]));
        else
            EXPECT_EQ(readAll(aside[0]), damaged) << "the damaged file must be moved, not changed";
        // Unchanged bytes show that the old WAL was neither replayed into the fresh file nor
        // thrown away.
        EXPECT_EQ(readAll(aside[0].string() + "-wal"), "stale wal");
        EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));

        EXPECT_EQ(Prefs::getString("k0", "default"), "default");
        EXPECT_TRUE(Prefs::setInt("after", 3));
        Prefs::close();
        // A new capture starts from nothing, so zero lines here means the damage is not reported
        // again once the fresh file is in place.
        LogCapture reopen;
        ASSERT_TRUE(Prefs::open(file));
        EXPECT_EQ(reopen.lines().size(), 0u);
        EXPECT_EQ(Prefs::getInt("after"), 3);
        Prefs::close();
    }
}

TEST_F(PrefsFiles, DamageTwiceInOneSecondKeepsBothCopies) {
    for (int i = 0; i < 2; ++i) {
        // The number makes the two contents differ, so the last check can tell two kept copies
        // from one copied twice. The second round overwrites the fresh file that the first open
        // made.
        writeAll(file, "not a database, copy " + std::to_string(i) + std::string(600, '!'));
        ASSERT_TRUE(Prefs::open(file));
        Prefs::close();
    }
    auto aside = asideFiles(dir);
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(readAll(aside[0]), readAll(aside[1]));
}

// A file another process holds locked is healthy: it must stay where it is.
TEST_F(PrefsFiles, LockedFileIsLeftInPlaceAndPlayGoesOnInMemory) {
    ASSERT_TRUE(Prefs::open(file));
    Prefs::setInt("money", 40);
    Prefs::close();

    sqlite3* other = nullptr;
    // A second connection in this process plays the other program; the store is closed by now and
    // holds no lock of its own.
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        EXPECT_FALSE(Prefs::open(file));
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(log.contains("in use")) << (log.lines().empty() ? "" : log.lines()[0].text);
        EXPECT_TRUE(asideFiles(dir).empty());
        EXPECT_EQ(Prefs::path(), "");
        // Goes to memory only. The file still holds 40, and the last check of this test shows that
        // this 1 never reached it.
        EXPECT_TRUE(Prefs::setInt("money", 1));
        EXPECT_EQ(Prefs::getInt("money"), 1);
    }
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    // In exclusive locking mode COMMIT alone does not give up the file lock; closing the
    // connection does, so it must come before the next open.
    sqlite3_close(other);

    LogCapture log;
    ASSERT_TRUE(Prefs::open(file));
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_EQ(Prefs::getInt("money"), 40);
}

TEST_F(PrefsFiles, FileThatCannotBeCreatedFallsBackToMemory) {
    writeAll(dir / "plain", "a file, not a folder");
    LogCapture log;
    // A path below a regular file fails for root as well, which a folder without write permission
    // would not.
    EXPECT_FALSE(Prefs::open((dir / "plain" / "prefs.db").string()));
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("memory"));
    EXPECT_EQ(Prefs::path(), "");
    EXPECT_TRUE(Prefs::setFloat("TouchpadValue", 0.5f));
    EXPECT_EQ(Prefs::getFloat("TouchpadValue"), 0.5f);
}

// A fresh start builds its file under a temporary name. One that fails leaves
// nothing behind; one that was killed before finishing is cleared by the next.
TEST_F(PrefsFiles, FreshStartsLeaveNoTemporaryFilesBehind) {
    // Counts each name containing ".new", so a leftover -wal or -shm of a temporary file is
    // counted too.
    auto temporaries = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            n += entry.path().filename().string().find(".new") != std::string::npos;
        return n;
    };
    // A folder where the -wal would be stops the start after the temporary file was made.
    fs::create_directories(dir / "prefs.db-wal" / "inside");
    Log::setQuiet(true);
    EXPECT_FALSE(Prefs::open(file));
    Log::setQuiet(false);
    EXPECT_EQ(temporaries(), 0);
    // The obstacle has to go, or the second open would fail for the same reason as the first.
    fs::remove_all(dir / "prefs.db-wal");

    const pid_t gone = fork(); // a process id that is surely no longer running
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    // Reaping the child matters: until then it remains as a zombie and its id still counts as in
    // use.
    waitpid(gone, nullptr, 0);
    const std::string stale = file + ".new-" + std::to_string(gone);
    for (const char* suffix : {"", "-wal", "-shm"}) writeAll(stale + suffix, "half made");
    const std::string alive = file + ".new-" + std::to_string(getpid() == 1 ? 2 : 1); // init: always running
    writeAll(alive, "another copy's, still starting");
    ASSERT_TRUE(Prefs::open(file));
    // The three stale files and the new start's own temporary file must be gone; the one left
    // belongs to a process that is still running.
    EXPECT_EQ(temporaries(), 1);
    EXPECT_TRUE(fs::exists(alive));
}

TEST(DataFolder, ChoosesOptionThenXdgThenHome) {
    const std::string cwd = fs::current_path().string();
    struct Case {
        const char* option;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // An option wins and names the folder itself, with a relative one resolved against the working
    // directory. The other two sources get "spinrush" added. A relative or empty XDG value is
    // passed over in favour of home, and with no usable source the result is empty.
    const Case cases[] = {
        {"/srv/saves", "/xdg", "/home/p", "/srv/saves"},
        {"/srv/saves/", "/xdg", "/home/p", "/srv/saves"},
        {"saves", "/xdg", "/home/p", cwd + "/saves"},
        {"", "/xdg", "/home/p", "/xdg/spinrush"},
        {"", "/xdg/", "/home/p", "/xdg/spinrush"},
        {"", "", "/home/p", "/home/p/.local/share/spinrush"},
        {"", "relative/data", "/home/p", "/home/p/.local/share/spinrush"},
        {"", nullptr, "/home/p", "/home/p/.local/share/spinrush"},
        {"", nullptr, "", ""},
        {"", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " | " + (c.xdg ? c.xdg : "(unset)") + " | " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(DataFolder::choose(c.option, c.xdg, c.home), c.expected);
    }
}

TEST_F(PrefsFiles, OpenInDataDirCreatesTheXdgFolderWithParents) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    const fs::path xdg = dir / "deep" / "share";
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    const bool opened = Prefs::openInDataDir("");
    // The environment is put back before the first ASSERT, so a failure cannot leave later tests
    // with this folder. A variable that was unset is unset again, not set to empty.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    ASSERT_TRUE(opened);
    EXPECT_EQ(DataFolder::path(), (xdg / "spinrush").string());
    EXPECT_EQ(Prefs::path(), (xdg / "spinrush" / "prefs.db").string());
    Prefs::setInt("currentLevel", 4);
    Prefs::close();
    // Naming the folder as the option must lead to the same file as finding it through the
    // environment, so the level saved above is read back.
    ASSERT_TRUE(Prefs::openInDataDir((xdg / "spinrush").string()));
    EXPECT_EQ(Prefs::getInt("currentLevel"), 4);
}

TEST_F(PrefsFiles, DataFolderThatCannotBeMadeLeavesPlayInMemory) {
    writeAll(dir / "plain", "a file, not a folder");
    LogCapture log;
    EXPECT_FALSE(Prefs::openInDataDir((dir / "plain" / "saves").string()));
    // One failure gives one line: the fall back to memory must not add a second message.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains((dir / "plain" / "saves").string())) << log.lines()[0].text;
    EXPECT_EQ(DataFolder::path(), "");
    EXPECT_EQ(Prefs::path(), "");
    EXPECT_TRUE(Prefs::setInt("money", 9));
    EXPECT_EQ(Prefs::getInt("money"), 9);
}
