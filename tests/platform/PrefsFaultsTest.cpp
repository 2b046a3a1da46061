// Stored preferences under faults that are no fault of the file (a folder or
// file the game may not write), damage only integrity_check finds, keys that
// must move together under kill -9, and the one-game-per-folder claim.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PrefsFolder.h"
#include "core/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/Prefs.h"

using namespace spin;
namespace fs = std::filesystem;

namespace {
using PrefsFaults = test::PrefsFolder;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void sql(sqlite3* db, const std::string& text) {
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db, text.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << ": " << text;
    sqlite3_free(err);
}

std::string firstRow(sqlite3* db, const char* text) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, text, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
}

// Files moved aside in `dir`, their -wal and -shm companions not counted.
int entries(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        n += name.find("damaged") != std::string::npos && name.find("-wal") == std::string::npos &&
             name.find("-shm") == std::string::npos;
    }
    return n;
}

// Runs `step` over and over in a child process that has `file` open (after
// `setup`), and kills it once it has made `steps` of them. False when the
// child never got there.
bool killAfter(const std::string& file, int steps, const std::function<void()>& setup,
               const std::function<void()>& step) {
    int progress[2];
    if (pipe(progress) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(progress[0]);
        if (!Prefs::open(file)) _exit(1);
        setup();
        for (;;) {
            step();
            ssize_t said = write(progress[1], "x", 1); // one byte per step made
            (void)said;
        }
    }
    close(progress[1]);
    bool reached = true;
    for (int seen = 0; seen < steps && reached; ++seen) {
        char c = 0;
        reached = read(progress[0], &c, 1) == 1;
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(progress[0]);
    return reached;
}

// Runs `body` in a child process as an unprivileged user (the suite may run as
// root, who may write anything); its exit code is the number of failed checks.
int asAnotherUser(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}
} // namespace

// A healthy file the game cannot write (or read) must never be moved aside or
// called damaged: play goes on in memory, said once, and the file is kept as it was.
TEST_F(PrefsFaults, AFileOrFolderTheGameCannotUseIsLeftUntouched) {
    struct Case {
        const char* name;
        fs::perms folder, fileMode;
        const char* said; // what the one line must say
    } cases[] = {
        {"read-only folder", fs::perms(0555), fs::perms(0644), "cannot be written"},
        {"unreadable file", fs::perms(0777), fs::perms(0000), "cannot be used"},
        {"read-only file", fs::perms(0777), fs::perms(0444), "cannot be used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(dir, fs::perms(0777));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(Prefs::open(file));
        ASSERT_TRUE(Prefs::setInt("money", 1234));
        Prefs::close();
        const std::string before = readAll(file);
        if (getuid() == 0) {
            // The file is the player's own; only the mode (or the folder's) stops them.
            for (const char* suffix : {"", "-wal", "-shm"})
                if (fs::exists(file + suffix) && chown((file + suffix).c_str(), 65534, 65534) != 0) FAIL();
        }
        fs::permissions(file, c.fileMode);
        fs::permissions(dir, c.folder);

        const int failures = asAnotherUser([&] {
            int bad = 0;
            LogCapture log;
            Log::setQuiet(true);
            bad += Prefs::open(file); // true would mean it was replaced
            bad += log.lines().size() != 1;
            bad += !log.contains(c.said);
            bad += log.contains("damaged");
            bad += !log.contains("memory");
            bad += !Prefs::setInt("money", 5) || Prefs::getInt("money") != 5; // play goes on
            Prefs::close();
            return bad;
        });
        fs::permissions(dir, fs::perms(0777));
        fs::permissions(file, fs::perms(0644));
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(entries(dir), 0) << "nothing moved aside";
        EXPECT_EQ(readAll(file), before);
        ASSERT_TRUE(Prefs::open(file));
        EXPECT_EQ(Prefs::getInt("money"), 1234);
        Prefs::close();
    }
}

// quick_check passes both of these; integrity_check does not. An index missing
// the "money" row makes money read as 0 and a later save add a second row.
TEST_F(PrefsFaults, DamageOnlyIntegrityCheckFindsIsMovedAside) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"index lost a row",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
             const std::string table = firstRow(db, "SELECT sql FROM sqlite_schema WHERE name='prefs'");
             const std::string root =
                 firstRow(db, "SELECT rootpage FROM sqlite_schema WHERE name='sqlite_autoindex_prefs_1'");
             ASSERT_FALSE(root.empty());
             // Hide the index, add a row it does not see, then show it again.
             sql(db, "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql="
                     "'CREATE TABLE prefs(key TEXT NOT NULL, value)' WHERE name='prefs';"
                     "DELETE FROM sqlite_schema WHERE name='sqlite_autoindex_prefs_1';");
             sqlite3_close(db);
             ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
             sql(db, "DELETE FROM prefs WHERE key='money'");
             sql(db, "INSERT INTO prefs VALUES('money', 777)");
             sql(db, "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql='" + table +
                         "' WHERE name='prefs'; INSERT INTO sqlite_schema VALUES('index','sqlite_autoindex_prefs_1',"
                         "'prefs'," +
                         root + ",NULL);");
             sqlite3_close(db);
         }},
        {"one byte short", [](const std::string& path) { fs::resize_file(path, fs::file_size(path) - 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(Prefs::open(file));
        Prefs::setInt("money", 500); // first, so that its new row below gets another rowid
        for (int i = 0; i < 50; ++i) Prefs::setInt("k" + std::to_string(i), i);
        Prefs::close();
        c.damage(file);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(firstRow(db, "PRAGMA quick_check"), "ok") << "the case must be one quick_check misses";
        sqlite3_close(db);

        LogCapture log;
        Log::setQuiet(true);
        ASSERT_TRUE(Prefs::open(file));
        Log::setQuiet(false);
        EXPECT_EQ(log.count("integrity_check"), 1);
        EXPECT_EQ(entries(dir), 1);
        EXPECT_FALSE(Prefs::hasKey("money"));
        Prefs::close();
    }
}

// A WAL copied in beside the file from another data folder (or left from a file
// since replaced) would be replayed into it: the other file's saves would be
// read and this one's lost, with integrity_check content. It is moved aside
// with one line instead, and the file's own saves are what play goes on with.
TEST_F(PrefsFaults, AWalOfAnotherFileIsMovedAsideAndTheFilesOwnSavesKept) {
    const fs::path other = dir / "other";
    fs::create_directories(other);
    const std::string otherFile = (other / "prefs.db").string();
    ASSERT_TRUE(Prefs::open(otherFile));
    keys::money.set(7);
    Prefs::setInt("only-there", 1);
    ASSERT_TRUE(fs::exists(otherFile + "-wal")); // its saves are in its WAL, not yet in its file
    const fs::path foreign = dir / "foreign-wal";
    fs::copy_file(otherFile + "-wal", foreign);
    Prefs::close();

    ASSERT_TRUE(Prefs::open(file));
    keys::money.set(500);
    Prefs::close(); // closed cleanly: everything is in the file, no WAL left
    ASSERT_FALSE(fs::exists(file + "-wal"));
    fs::copy_file(foreign, file + "-wal");

    LogCapture log;
    Log::setQuiet(true);
    ASSERT_TRUE(Prefs::open(file));
    Log::setQuiet(false);
    EXPECT_EQ(keys::money.get(), 500);
    EXPECT_FALSE(Prefs::hasKey("only-there"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("prefs.db-wal belongs to another file; moved aside to"), std::string::npos)
        << log.lines()[0].text;
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind("prefs.db-wal.foreign-", 0) != 0) continue;
        ++aside;
        EXPECT_EQ(fs::file_size(e.path()), fs::file_size(foreign)) << "moved as it was";
    }
    EXPECT_EQ(aside, 1);

    keys::money.set(501); // and the file goes on saving
    Prefs::close();
    ASSERT_TRUE(Prefs::open(file));
    EXPECT_EQ(keys::money.get(), 501);
}

// A kill at any moment leaves the level and the loop as a pair: old or new.
TEST_F(PrefsFaults, KeysWrittenTogetherSurviveAKillAsAPair) {
    ASSERT_TRUE(Prefs::open(file));
    Prefs::close();
    for (int round = 0; round < 20; ++round) {
        // Killed after a different number of pairs each round, so the kill
        // lands at a different point of a write each time.
        int i = 0;
        ASSERT_TRUE(killAfter(
            file, 3 + round * 7, [&] { i = Prefs::getInt("loopCount"); },
            [&] {
                ++i;
                Prefs::setInts({{"currentLevel", i}, {"loopCount", i}});
            }));
        ASSERT_TRUE(Prefs::open(file));
        EXPECT_GT(Prefs::getInt("loopCount"), 0);
        EXPECT_EQ(Prefs::getInt("currentLevel"), Prefs::getInt("loopCount")) << "round " << round;
        Prefs::close();
    }
}

TEST_F(PrefsFaults, OneProcessAtATimeClaimsADataFolder) {
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(toChild[1]);
        close(toParent[0]);
        const char said = DataFolder::claim(dir.string()) ? 'y' : 'n';
        ssize_t n = write(toParent[1], &said, 1);
        (void)n;
        char wait = 0;
        n = read(toChild[0], &wait, 1); // until the parent has tried
        _exit(0);
    }
    close(toChild[0]);
    close(toParent[1]);
    char said = 0;
    ASSERT_EQ(read(toParent[0], &said, 1), 1);
    EXPECT_EQ(said, 'y');
    EXPECT_FALSE(DataFolder::claim(dir.string())) << "held by the other process";
    kill(pid, SIGKILL); // killed, not closed: the kernel must drop the lock itself
    waitpid(pid, nullptr, 0);
    close(toChild[1]);
    close(toParent[0]);
    EXPECT_TRUE(DataFolder::claim(dir.string()));
    EXPECT_TRUE(DataFolder::claim(dir.string())) << "claiming it again is a no-op";
    EXPECT_TRUE(DataFolder::claim((dir / "..").string() + "/unused-by-others")) << "a folder without the lock file";
}

TEST_F(PrefsFaults, AHomeThatDoesNotExistIsNotCreated) {
    const char* oldHome = std::getenv("HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedHome = oldHome ? oldHome : "", savedXdg = oldXdg ? oldXdg : "";
    const fs::path missing = dir / "no-such-home";
    setenv("HOME", missing.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    LogCapture log;
    Log::setQuiet(true);
    const std::string chosen = DataFolder::open("");
    Log::setQuiet(false);
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    EXPECT_EQ(chosen, "");
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(log.count("does not exist"), 1);
}

// Writes land in the WAL; the store's thread copies them into the main file.
// Once synced, the main file alone holds them, and the WAL starts over instead
// of growing for as long as the game runs.
TEST_F(PrefsFaults, SyncedWritesAreInTheMainFileAndTheWalStaysSmall) {
    ASSERT_TRUE(Prefs::open(file));
    std::uintmax_t biggestWal = 0;
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 500; ++i) ASSERT_TRUE(Prefs::setInt("money", round * 1000 + i));
        ASSERT_TRUE(Prefs::sync());
        biggestWal = std::max(biggestWal, fs::file_size(file + "-wal"));
    }
    const fs::path alone = dir / "alone.db";
    fs::copy_file(file, alone); // without its -wal
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(alone.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(firstRow(db, "SELECT value FROM prefs WHERE key='money'"), "9499");
    sqlite3_close(db);
    // 500 one-page commits make a WAL of about 2 MB; it must not hold all 5,000.
    EXPECT_LT(biggestWal, 4u << 20);
    Prefs::close();
    EXPECT_FALSE(Prefs::sync()) << "nothing is open";
}

// Scene loads copy the WAL into the main file only once it has grown: a few
// saves stay in the WAL (no syncs for them), a long run's worth go in.
TEST_F(PrefsFaults, SceneLoadsCopyTheWalInOnlyOnceItHasGrown) {
    ASSERT_TRUE(Prefs::open(file));
    const auto mainFileHolds = [&](const char* value) {
        const fs::path alone = dir / "alone.db";
        fs::remove(alone);
        fs::copy_file(file, alone); // without its -wal
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(alone.c_str(), &db), SQLITE_OK);
        const bool holds = firstRow(db, "SELECT value FROM prefs WHERE key='money'") == value;
        sqlite3_close(db);
        return holds;
    };
    ASSERT_TRUE(Prefs::setInt("money", 5));
    EXPECT_TRUE(Prefs::betweenScenes());
    EXPECT_FALSE(mainFileHolds("5"));
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(Prefs::setInt("money", i)); // a page each, about 1.6 MB
    EXPECT_TRUE(Prefs::betweenScenes());
    EXPECT_TRUE(mainFileHolds("399"));
    EXPECT_EQ(Prefs::getInt("money"), 399);
}

namespace {
// Writes one frame's worth of changes each frame: two keys that must stay equal.
class FrameSaver : public Component {
public:
    int next = 1;
    void update() override {
        Prefs::setInt("a", next);
        Prefs::setString("note", "frame " + std::to_string(next));
        Prefs::setInt("b", next);
        ++next;
    }
};
} // namespace

// The engine hands each frame's changes to the store's writer as one
// transaction: a kill keeps the frames that ended a moment before, and never
// half of one.
TEST_F(PrefsFaults, EachFramesChangesReachTheFileTogetherSoonAfterItEnds) {
    ASSERT_TRUE(Prefs::open(file));
    Prefs::close();
    for (int round = 0; round < 6; ++round) {
        ASSERT_TRUE(Prefs::open(file));
        const int before = Prefs::getInt("a");
        Prefs::close(); // the child must have the file to itself
        const int frames = 3 + round * 11;
        // Once the child has made `frames` frames, a save outside a frame waits
        // for the writer to finish what the frames handed it (it carries none of
        // their changes); the kill comes only then, however slow the machine,
        // and lands while the child is making more frames.
        int made = 0;
        ASSERT_TRUE(killAfter(
            file, frames,
            [] { GameObject::create("saver")->addComponent<FrameSaver>()->next = Prefs::getInt("a") + 1; },
            [&] {
                Engine::frame(1.0f / 60);
                if (++made == frames) Prefs::setInt("settled", made);
            }));
        ASSERT_TRUE(Prefs::open(file));
        const int a = Prefs::getInt("a");
        EXPECT_GE(a, before + frames) << "round " << round;
        EXPECT_EQ(Prefs::getInt("b"), a) << "round " << round;
        EXPECT_EQ(Prefs::getString("note"), "frame " + std::to_string(a)) << "round " << round;
        Prefs::close();
    }
}

// A frame whose commit the disk refuses (here a file size limit) is logged
// once and its changes go in with a later commit once writes work again.
TEST_F(PrefsFaults, AFrameTheDiskRefusedIsSavedWithALaterOne) {
    ASSERT_TRUE(Prefs::open(file));
    ASSERT_TRUE(Prefs::setInt("money", 1));
    Prefs::close();
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN); // an over-limit write fails instead of killing
        LogCapture log;
        if (!Prefs::open(file)) _exit(1);
        const auto walSize = static_cast<rlim_t>(fs::file_size(file + "-wal"));
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit tight{walSize, limit.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &tight) != 0) _exit(2);
        Prefs::beginFrame();
        Prefs::setInt("money", 500);
        Prefs::endFrame();
        Prefs::sync(); // waits for the writer
        if (log.errorCount() != 1 || !log.contains("cannot save")) _exit(3);
        if (Prefs::getInt("money") != 500) _exit(4); // the game goes on with it
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(5);
        Prefs::beginFrame();
        Prefs::setInt("level", 3);
        Prefs::endFrame();
        Prefs::close();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(Prefs::open(file));
    EXPECT_EQ(Prefs::getInt("money"), 500);
    EXPECT_EQ(Prefs::getInt("level"), 3);
}
