// The log file: every line with its level, appended across starts, and moved
// aside once it grows past its limit so it never fills the disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

using namespace spin;
namespace fs = std::filesystem;

namespace {
// Gives an empty text if the file cannot be opened, so a missing file shows up as a failed
// comparison in the test.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LogFileTest : public testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's folder.
    fs::path dir = fs::path(testing::TempDir()) / ("logfile-" + std::to_string(getpid()));
    fs::path file = dir / "spinrush.log";
    void SetUp() override {
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log::setQuiet(true);
    }
    void TearDown() override {
        Log::setFile("");
        // Quiet mode belongs to the whole process, so it is put back for the tests that follow.
        Log::setQuiet(false);
        fs::remove_all(dir);
    }
};
} // namespace

TEST_F(LogFileTest, EveryLevelReachesTheFileAndLaterStartsAppend) {
    ASSERT_TRUE(Log::setFile(file.string()));
    Log::info("first start");
    Log::warning("no sound");
    Log::error("bad level");
    Log::setFile("");
    ASSERT_TRUE(Log::setFile(file.string()));
    Log::info("second start");
    Log::setFile("");
    const std::string text = readAll(file);
    EXPECT_NE(text.find(" first start\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" warning: no sound\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" error: bad level\n"), std::string::npos) << text;
    // If the second start had emptied the file, "bad level" would not be found. find would then
    // return npos, the largest value, and this comparison would fail.
    EXPECT_GT(text.find("second start"), text.find("bad level"));
}

TEST_F(LogFileTest, AFilePastItsLimitIsMovedAsideAtOpen) {
    {
        // The inner block closes the stream, so all 301 bytes are in the file before the log looks
        // at its size.
        std::ofstream big(file);
        big << std::string(300, 'x') << "\n";
    }
    ASSERT_TRUE(Log::setFile(file.string(), 200));
    Log::info("fresh");
    Log::setFile("");
    // The old content is moved whole, newline included, and not cut down to the limit of 200.
    EXPECT_EQ(readAll(dir / "spinrush.log.1").size(), 301u);
    const std::string text = readAll(file);
    EXPECT_EQ(text.find('x'), std::string::npos) << text;
    EXPECT_NE(text.find("fresh"), std::string::npos);
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsRefused) {
    EXPECT_FALSE(Log::setFile((dir / "no-such-folder" / "spinrush.log").string()));
}
