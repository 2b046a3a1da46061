// The game itself killed with SIGKILL at random moments while it plays and
// collects level after level on one data folder: after every kill the stored
// progress (loop and level) and money never go back, the file passes
// integrity_check, and the next start takes the folder over (the claim died
// with the process).
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/StoredKeys.h"

namespace {
namespace fs = std::filesystem;

struct Stored {
    bool opened = false;
    std::string integrity;
    long long progress = 0; // loops x levels + level: never goes back
    long long money = 0;
};

long long intOf(sqlite3* db, const char* key) {
    sqlite3_stmt* st = nullptr;
    long long v = 0;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    return v;
}

// Reads what a killed game left, the way its next start will (WAL and all).
Stored readStored(const fs::path& file, int levelCount) {
    Stored s;
    sqlite3* db = nullptr;
    if (!fs::exists(file) || sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return s;
    }
    s.opened = true;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) s.integrity += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    const long long level = intOf(db, spin::keys::currentLevel.name);
    s.progress = intOf(db, spin::keys::loopCount.name) * levelCount + (level == 0 ? 1 : level);
    s.money = intOf(db, spin::keys::money.name);
    sqlite3_close(db);
    return s;
}

// Starts the game autoplaying on `data`; kills it after `lines` level starts or
// completions in its log and a further `extraUs` microseconds. False when it ended by itself.
bool playAndKill(const std::string& data, int lines, int extraUs) {
    int err[2];
    if (pipe(err) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err[1], STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(err[0]);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string game = std::string(SPIN_BINARY_DIR) + "/spinrush";
        execl(game.c_str(), game.c_str(), "--verbose", "--headless", "--frames", "1000000", "--autoplay",
              "finish-collect", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err[1]);
    FILE* in = fdopen(err[0], "r");
    char* line = nullptr;
    size_t capacity = 0;
    // Count the level starts and completions only: the other lines come and go as the game grows.
    for (int seen = 0; seen < lines && getline(&line, &capacity, in) > 0;)
        if (std::strstr(line, "GA Level")) ++seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(extraUs);
    while (std::chrono::steady_clock::now() < until) {}
    kill(pid, SIGKILL);
    free(line);
    fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
} // namespace

TEST(GameKill, KilledGameNeverLosesProgressOrMoneyAndLeavesASoundFile) {
    const fs::path dir = fs::temp_directory_path() / ("spinrush-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir); // the game makes only the data folder itself
    const std::string data = (dir / "data").string();
    const fs::path file = dir / "data" / "prefs.db";
    int levelCount = 0;
    for (const auto& e : fs::directory_iterator(fs::path(SPIN_TEST_SOURCE_DIR) / ".." / "levels"))
        levelCount += e.path().extension() == ".json";
    ASSERT_GT(levelCount, 0);

    std::mt19937 rng(20261224);
    Stored last;
    for (int round = 0; round < 14; ++round) {
        const int lines = std::uniform_int_distribution<int>(0, 6)(rng);
        const int extraUs = std::uniform_int_distribution<int>(0, 150000)(rng);
        ASSERT_TRUE(playAndKill(data, lines, extraUs)) << "round " << round << ": the game stopped by itself";
        const Stored now = readStored(file, levelCount);
        if (!now.opened) continue; // killed before the file was made
        EXPECT_EQ(now.integrity, "ok") << "round " << round;
        EXPECT_GE(now.progress, last.progress) << "round " << round << ": progress went back";
        EXPECT_GE(now.money, last.money) << "round " << round << ": money went back";
        last = now;
    }
    EXPECT_GT(last.progress, 2) << "the runs must get somewhere for the check to mean anything";
    EXPECT_GT(last.money, 0);
    fs::remove_all(dir);
}
