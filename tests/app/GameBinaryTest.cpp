// The game binary started as a player or a script starts it, headless: its
// saved data and analytics land in the data folder, --level picks the scene,
// bad options are refused in one line, and a self-played run is stored.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <regex>
#include <set>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/StoredKeys.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/Prefs.h"

namespace {
namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string err;
};

class GameBinary : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("spinrush-bin-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    Outcome run(const std::string& args) {
        const fs::path errFile = dir_ / "stderr.txt";
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy " +
                                std::string(SPIN_BINARY_DIR) + "/spinrush " + args + " 2>" + errFile.string() +
                                " >/dev/null";
        const int status = std::system(cmd.c_str());
        Outcome r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(errFile);
        std::stringstream ss;
        ss << in.rdbuf();
        r.err = ss.str();
        return r;
    }
    std::string data() const { return (dir_ / "data").string(); }
    std::string analytics() const {
        std::ifstream in(dir_ / "data" / "analytics.jsonl");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir_;
};

int lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}
} // namespace

TEST_F(GameBinary, HeadlessStartKeepsSavedDataAndAnalyticsInTheDataFolder) {
    const Outcome r = run("--headless --frames 30 --data-dir " + data());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(fs::path(data()) / spin::Prefs::fileName));
    EXPECT_NE(analytics().find("Start_Level_1"), std::string::npos) << analytics();
    // The first scene stored the home view for the level it opened, which then opened it.
    ASSERT_TRUE(spin::Prefs::open((fs::path(data()) / spin::Prefs::fileName).string()));
    EXPECT_EQ(spin::keys::home.get(-1), 0);
    spin::Prefs::close();
}

TEST_F(GameBinary, NormalLinesGoToTheLogFileAndOnlyProblemsToTheTerminal) {
    const Outcome quiet = run("--headless --frames 30 --data-dir " + data());
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "") << "a healthy start says nothing on the terminal";
    std::ifstream in(fs::path(data()) / "spinrush.log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("GA Level Start : 1"), std::string::npos) << log.str();

    const Outcome verbose = run("--headless --frames 30 --verbose --data-dir " + data());
    EXPECT_NE(verbose.err.find("GA Level Start : 1"), std::string::npos) << verbose.err;
}

TEST_F(GameBinary, LevelOptionStartsAtThatLevel) {
    const Outcome r = run("--headless --frames 10 --level 2 --data-dir " + data());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(analytics().find("Start_Level_2"), std::string::npos) << analytics();
    EXPECT_EQ(analytics().find("Start_Level_1"), std::string::npos) << analytics();
}

TEST_F(GameBinary, BadOptionsAreRefusedWithOneLine) {
    for (const char* args :
         {"--set noSuchSetting=1", "--set simulateNoNetwork", "--level 999", "--autoplay sideways", "--level 0",
          "--level abc", "--frames -1", "--seed -5", "--width 1e400", "--height 99999999999999999999",
          "--no-such-option", "--levels-dir /no/such/folder", "--tour /tmp/spinrush-never-tour"}) {
        const Outcome r = run(std::string("--headless --frames 2 --data-dir ") + data() + " " + args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(lines(r.err), 1) << args << ": " << r.err;
    }
    EXPECT_EQ(run("--headless --frames 2 --set simulateNoNetwork=true --data-dir " + data()).exitCode, 0);
    for (const char* sizes : {"540by960", "540x960,", "10x10", "540x960x2"}) {
        const Outcome r = run(std::string("--tour ") + data() + "/tour --tour-sizes " + sizes);
        EXPECT_EQ(r.exitCode, 2) << sizes;
        EXPECT_EQ(lines(r.err), 1) << sizes << ": " << r.err;
    }
    EXPECT_FALSE(fs::exists(data() + "/tour"));
}

TEST_F(GameBinary, SelfPlayedLevelIsStoredAsAPlayersWouldBe) {
    const Outcome r = run("--headless --frames 6000 --autoplay finish --data-dir " + data());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(analytics().find("completed_Level_1"), std::string::npos) << analytics();
    ASSERT_TRUE(spin::Prefs::open((fs::path(data()) / spin::Prefs::fileName).string()));
    EXPECT_EQ(spin::keys::currentLevel.get(0), 2);
    EXPECT_EQ(spin::Prefs::getInt(spin::keys::fiveLevelsPassed, 0), 1);
    spin::Prefs::close();
}

// Only the last folder of --data-dir is made; a missing parent is a refusal
// that names it, and nothing is created on the way.
TEST_F(GameBinary, ADataFolderWhoseParentIsMissingIsRefused) {
    const fs::path base = fs::path(data()).parent_path(); // the test's own folder, which exists
    const fs::path missing = base / "no" / "such";
    const Outcome r = run("--headless --frames 2 --data-dir " + (missing / "spinrush").string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(missing.string() + " does not exist"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(base / "no"));

    const Outcome made = run("--headless --frames 2 --data-dir " + (base / "fresh").string());
    EXPECT_EQ(made.exitCode, 0) << made.err;
    EXPECT_TRUE(fs::is_directory(base / "fresh"));
}

TEST_F(GameBinary, AnEmptyDataFolderNameIsRefused) {
    const Outcome r = run("--headless --frames 2 --data-dir ''");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
}

// Two copies on one data folder would each write their own money total over the
// other's: the second one says so and stops, and once the first has died (by
// kill -9, with no chance to clean up) the folder is free again.
TEST_F(GameBinary, ASecondCopyOnTheSameDataFolderStops) {
    fs::create_directories(data());
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t first = fork();
    if (first == 0) {
        // Stands in for the first copy: holds the folder the way the game does.
        close(toChild[1]);
        close(toParent[0]);
        const char ok = spin::DataFolder::claim(data()) ? 'y' : 'n';
        ssize_t n = write(toParent[1], &ok, 1);
        char wait = 0;
        n = read(toChild[0], &wait, 1);
        (void)n;
        _exit(0);
    }
    close(toChild[0]);
    close(toParent[1]);
    char ok = 0;
    ASSERT_EQ(read(toParent[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    const Outcome second = run("--headless --frames 2 --data-dir " + data());
    EXPECT_EQ(second.exitCode, 7);
    EXPECT_EQ(lines(second.err), 1) << second.err;
    EXPECT_NE(second.err.find("another copy"), std::string::npos) << second.err;
    EXPECT_FALSE(fs::exists(fs::path(data()) / spin::Prefs::fileName)) << "the second copy wrote nothing";

    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    close(toChild[1]);
    close(toParent[0]);
    const Outcome after = run("--headless --frames 2 --data-dir " + data());
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

// A data folder the player may not write: one line says so, the game plays on
// with saves in memory, and the saved file there is left as it was.
TEST_F(GameBinary, AReadOnlyDataFolderIsReportedOnceAndItsFileKept) {
    const fs::path folder = data();
    fs::create_directories(folder);
    ASSERT_TRUE(spin::Prefs::open((folder / spin::Prefs::fileName).string()));
    spin::keys::money.set(321);
    spin::Prefs::close();
    std::ifstream before(folder / spin::Prefs::fileName, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(before), std::istreambuf_iterator<char>()};
    fs::permissions(folder, fs::perms(0555));
    fs::permissions(dir_, fs::perms(0777));

    const fs::path errFile = dir_ / "ro-stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        // As a player without root's right to write anywhere.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        dup2(err, STDERR_FILENO);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string game = std::string(SPIN_BINARY_DIR) + "/spinrush";
        execl(game.c_str(), game.c_str(), "--headless", "--frames", "30", "--data-dir", folder.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    fs::permissions(folder, fs::perms(0755));
    std::ifstream errIn(errFile);
    const std::string err{std::istreambuf_iterator<char>(errIn), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    int errorLines = 0;
    for (std::size_t at = err.find("error:"); at != std::string::npos; at = err.find("error:", at + 1)) ++errorLines;
    EXPECT_EQ(errorLines, 1) << err;
    EXPECT_NE(err.find("cannot be written"), std::string::npos) << err;
    EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
    std::ifstream after(folder / spin::Prefs::fileName, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), std::istreambuf_iterator<char>()), bytes);
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

// A level file no parser can take (a number past a double) used to abort every
// start on that level; now the level says what is wrong and the game runs on.
TEST_F(GameBinary, ABrokenLevelFileIsReportedAndTheGameRunsOn) {
    const fs::path levels = dir_ / "levels";
    fs::create_directories(levels);
    std::ofstream(levels / "level01.json") << R"({"distance":1e400,"pieces":[]})";
    std::ofstream(levels / "level02.json") << R"({"distance": 1000, "pieces": []})";
    const Outcome r = run("--headless --frames 30 --level 1 --levels-dir " + levels.string() + " --data-dir " + data());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    int errorLines = 0;
    for (std::size_t at = r.err.find("error:"); at != std::string::npos; at = r.err.find("error:", at + 1))
        ++errorLines;
    EXPECT_EQ(errorLines, 1) << r.err;
    EXPECT_NE(r.err.find((levels / "level01.json").string() + ": not valid JSON"), std::string::npos) << r.err;
}

// The man page's exit statuses are the ones the game returns: each code
// main() names, and no other.
TEST(ManPage, ExitStatusListsEveryCodeTheGameReturns) {
    std::ifstream source(std::string(SPIN_TEST_SOURCE_DIR) + "/../app/main.cpp");
    ASSERT_TRUE(source) << "app/main.cpp";
    std::set<int> returned{0};
    const std::regex named(R"(constexpr int exit\w+ = (\d+);)");
    for (std::string line; std::getline(source, line);)
        if (std::smatch m; std::regex_search(line, m, named)) returned.insert(std::stoi(m[1]));
    ASSERT_GE(returned.size(), 7u) << "the exit codes were not found in app/main.cpp";

    std::ifstream page(std::string(SPIN_BINARY_DIR) + "/spinrush.6");
    ASSERT_TRUE(page) << "the man page is made with the game";
    std::set<int> listed;
    bool inSection = false;
    std::string previous;
    for (std::string line; std::getline(page, line); previous = line) {
        if (line.rfind(".SH", 0) == 0) inSection = line == ".SH EXIT STATUS";
        if (inSection && previous == ".TP" && line.rfind(".B ", 0) == 0) listed.insert(std::stoi(line.substr(3)));
    }
    EXPECT_EQ(listed, returned);
}
