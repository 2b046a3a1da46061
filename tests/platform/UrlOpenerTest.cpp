// The store-page opener: hostile addresses never reach the opener program,
// and a store page reaches it once, as its single argument, byte for byte.
// The opener is replaced by a recorder script that appends its arguments.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"
#include "services/RateUs_Invoke.h"

using namespace spin;

namespace {

// The directory carries the process id, so test processes running side by side do not share a
// recorder or its output.
class UrlOpenerTest : public testing::Test {
protected:
    std::string dir;
    // The file does not exist until the recorder first runs, so its absence shows that no opener
    // was started.
    std::string calls;
    LogCapture log;

    void SetUp() override {
        Log::setQuiet(true);
        dir = testing::TempDir() + "/spinrush-opener-" + std::to_string(::getpid());
        // Clears what an earlier run with the same process id may have left, since the recorder
        // appends.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        calls = dir + "/calls";
        const std::string recorder = dir + "/recorder";
        // Appends the argument count and every argument, each ended by a NUL byte.
        std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" >> '" << calls << "'\n";
        ::chmod(recorder.c_str(), 0755);
        UrlOpener::setProgram(recorder);
    }
    void TearDown() override {
        // Openers run as separate processes and write into the directory, so they must have ended
        // before it is removed.
        UrlOpener::waitForOpeners();
        UrlOpener::setProgram("xdg-open");
        Engine::reset();
        std::filesystem::remove_all(dir);
        Log::setQuiet(false);
    }
    std::string recorded() const {
        // Binary mode keeps the bytes as written, NULs included. A missing file reads as an empty
        // string.
        std::ifstream in(calls, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(UrlOpenerTest, HostileAddressesNeverReachTheOpener) {
    const std::string store = "https://play.google.com/store/apps/details?id=com.spinrush.game";
    // The entry with a NUL inside needs its explicit length: 24 characters of address, the NUL and
    // 4 letters make 29. Without it the string would end at the NUL.
    const std::string hostile[] = {
        store + "\"",
        store + "'; touch /tmp/owned; '",
        store + ";reboot",
        store + "&$(touch /tmp/owned)",
        store + "`id`",
        store + "\nhttps://evil.example/",
        store + " --new-window",
        store + "|sh",
        store + "%0Aevil",
        std::string("https://play.google.com/\0evil", 29),
        "https://play.google.com/" + std::string(UrlOpener::maxLength, 'a'),
        "https://play.google.com/caf\xc3\xa9",  // valid UTF-8, still not plain
        "https://play.google.com/\xff\xfe\x80", // not UTF-8 at all
        "file:///etc/passwd",
        "javascript:alert(1)",
        "http://play.google.com/store/apps/details?id=com.spinrush.game",
        "https://play.google.com.evil.example/store",
        "https://play.google.com@evil.example/",
        "https://evil.example/play.google.com",
        "-https://play.google.com/",
        "--help",
        "",
    };
    for (const std::string& url : hostile) EXPECT_FALSE(UrlOpener::open(url)) << url;
    // Without the wait, an opener started by mistake might not have written yet and the check for
    // the file would pass.
    UrlOpener::waitForOpeners();
    EXPECT_FALSE(std::filesystem::exists(calls)) << recorded();
    // Each refusal has to log exactly one error, so none is silent.
    EXPECT_EQ(log.errorCount(), static_cast<int>(std::size(hostile)));
}

TEST_F(UrlOpenerTest, TheRateButtonHandsTheStorePageToTheOpenerOnceAndUnchanged) {
    Engine::reset();
    const std::string url = Settings::current().rateUrl;
    // Checked first, so that a refused default address is not mistaken for a broken button.
    ASSERT_TRUE(UrlOpener::allowed(url)) << "the default store page is one the opener takes";
    GameObject* go = GameObject::create("RateButton");
    auto* button = go->addComponent<Button>();
    go->addComponent<RateUs_Invoke>()->rateus_url = url;
    button->click();
    UrlOpener::waitForOpeners();
    EXPECT_EQ(log.count("OpenRateUsURL Invoked"), 1);
    // The recorder writes the count, then the address, each ended by a NUL. Explicit lengths keep
    // those NULs in the expected text.
    EXPECT_EQ(recorded(), std::string("1\0", 2) + url + std::string("\0", 1));
}

} // namespace
