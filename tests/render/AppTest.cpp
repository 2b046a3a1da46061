// The game binary as a player starts it: without a display, headless, and
// writing a screenshot.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string err;
};

// Runs the game with `args` after `envPrefix` (an `env` command line) and collects
// stderr. Its saved data goes to a folder of the test's own, never the player's.
GameRun runGame(const std::string& envPrefix, const std::string& args) {
    const fs::path dir = fs::temp_directory_path() / ("spinrush-app-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path errFile = dir / "stderr.txt";
    const std::string cmd = envPrefix + " " + SPIN_BINARY_DIR + "/spinrush --data-dir " + (dir / "data").string() +
                            " " + args + " 2>" + errFile.string();
    const int status = std::system(cmd.c_str());
    GameRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return r;
}

int lineCount(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

constexpr const char* noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

TEST(App, WithoutADisplayExitsNonZeroWithOneClearLine) {
    GameRun r = runGame(noDisplay, "--frames 2");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << "the line says what to do: " << r.err;
}

// Mesa can be told to offer less than GL 3.3, as an old driver would.
TEST(App, WithoutOpenGL33ExitsNonZeroWithOneClearLine) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display: run under xvfb-run (scripts/test does)";
    GameRun r = runGame("env MESA_GL_VERSION_OVERRIDE=3.0", "--hidden --frames 2");
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("OpenGL 3.3"), std::string::npos) << r.err;
}

TEST(App, HeadlessRunsWithoutAnyDisplay) {
    GameRun r = runGame(noDisplay, "--headless --frames 30");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
}

TEST(App, ScreenshotAfterNFramesIsAPngOfTheWindowSize) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display: run under xvfb-run (scripts/test does)";
    const fs::path shot = fs::temp_directory_path() / ("spinrush-shot-" + std::to_string(::getpid()) + ".png");
    fs::remove(shot);
    // Straight into the level scene: on the first scene load no reward panel dims the view.
    GameRun r = runGame("env", "--hidden --level 1 --width 180 --height 320 --frames 3 --screenshot " + shot.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(px, nullptr) << "not a readable PNG";
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 320);
    // The demo's sky is light at the top of the picture; a blank or black
    // frame would not be.
    const unsigned char* top = px + (2 * w + w / 2) * 4;
    EXPECT_GT(top[2], 150);
    stbi_image_free(px);
    fs::remove(shot);
}

TEST(App, ScreenshotThatCannotBeWrittenSaysWhyAndExitsNonZero) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display: run under xvfb-run (scripts/test does)";
    GameRun r = runGame("env", "--hidden --width 180 --height 320 --frames 2 --screenshot /nonexistent-folder/a.png");
    EXPECT_EQ(r.exitCode, 6);
    std::istringstream lines(r.err);
    std::vector<std::string> errors;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("error:", 0) == 0) errors.push_back(line);
    ASSERT_EQ(errors.size(), 1u) << r.err;
    EXPECT_NE(errors[0].find("/nonexistent-folder/a.png"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("No such file or directory"), std::string::npos) << errors[0];
}

// A window far bigger than the display is fitted to it, with one line, and the
// screenshot shows the size actually used.
TEST(App, AWindowLargerThanTheDisplayIsFittedToIt) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display: run under xvfb-run (scripts/test does)";
    const fs::path shot = fs::temp_directory_path() / ("spinrush-big-" + std::to_string(::getpid()) + ".png");
    GameRun r = runGame("env", "--hidden --width 16384 --height 16384 --frames 2 --screenshot " + shot.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("larger than the display"), std::string::npos) << r.err;
    int w = 0, h = 0, channels = 0;
    ASSERT_EQ(stbi_info(shot.string().c_str(), &w, &h, &channels), 1);
    EXPECT_LT(w, 16384);
    EXPECT_LT(h, 16384);
    EXPECT_GT(w, 63);
    fs::remove(shot);
}

TEST(App, ScreenshotIsRefusedHeadless) {
    GameRun r = runGame(noDisplay, "--headless --frames 1 --screenshot /tmp/never.png");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_FALSE(fs::exists("/tmp/never.png"));
}

} // namespace
