/*
 * Checks both places a progression event ends up: a JSON object on its own line of the file given
 * to setFile, and the in-memory list that sent() returns. That state is static and outlives a
 * test, so the tests that check the list's size clear it before they send anything. The tests that
 * write to a path call setFile again before they check the results.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/Analytics.h"

using namespace spin;

TEST(Analytics, ProgressionEventsAppendJsonLines) {
    std::string path = testing::TempDir() + "analytics-" + std::to_string(getpid()) + ".jsonl";
    // Process ids get reused and lines are appended, so a leftover file would make the first line
    // read below an old event.
    std::remove(path.c_str());
    Analytics::clear();
    Analytics::setFile(path);
    Analytics::progression(ProgressionStatus::Start, "Start_Level_7");
    Analytics::progression(ProgressionStatus::Fail, "Failed_Level7");
    Analytics::setFile("");
    ASSERT_EQ(Analytics::sent().size(), 2u);
    std::ifstream in(path);
    std::string l1, l2, l3;
    ASSERT_TRUE(std::getline(in, l1));
    ASSERT_TRUE(std::getline(in, l2));
    EXPECT_FALSE(std::getline(in, l3));
    auto a = nlohmann::json::parse(l1);
    auto b = nlohmann::json::parse(l2);
    EXPECT_EQ(a["status"], "start");
    EXPECT_EQ(a["name"], "Start_Level_7");
    EXPECT_EQ(b["status"], "fail");
    EXPECT_EQ(b["name"], "Failed_Level7");
    std::remove(path.c_str());
}

// A name with bytes that are not UTF-8 (a player-typed name, say) still makes
// one well-formed line, with U+FFFD for the bad bytes; nothing is thrown.
TEST(Analytics, NameThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    std::string path = testing::TempDir() + "analytics-utf8-" + std::to_string(getpid()) + ".jsonl";
    std::remove(path.c_str());
    Analytics::setFile(path);
    // The literal is split because a hex escape swallows every hex digit after it: joined, the 3
    // would become part of \xfe.
    Analytics::progression(ProgressionStatus::Complete, "Level\xff\xfe"
                                                        "3");
    Analytics::setFile("");
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(nlohmann::json::parse(line)["name"], "Level\xEF\xBF\xBD\xEF\xBF\xBD"
                                                   "3");
    std::remove(path.c_str());
}

// A folder in place of the file, or a full disk (/dev/full takes the open and
// refuses the bytes), loses the line: that is said once, and play goes on.
TEST(Analytics, LostLinesAreReportedOnceAndEventsStayInMemory) {
    const std::string folder = testing::TempDir();
    for (const std::string& path : {folder, std::string("/dev/full")}) {
        SCOPED_TRACE(path);
        Analytics::clear();
        LogCapture log;
        Analytics::setFile(path);
        Analytics::progression(ProgressionStatus::Start, "Start_Level_1");
        Analytics::progression(ProgressionStatus::Fail, "Failed_Level1");
        Analytics::setFile("");
        // Two events fail but one report is expected, and the second path expects its own, so the
        // limit is not once per process.
        EXPECT_EQ(log.count("Analytics: cannot append to " + path), 1);
        EXPECT_EQ(Analytics::sent().size(), 2u);
    }
}

TEST(Analytics, OnlyTheLatestEventsStayInMemoryOverALongSession) {
    Analytics::clear();
    Analytics::setFile("");
    for (int i = 0; i < 10000; ++i)
        Analytics::progression(ProgressionStatus::Start, "Start_Level_" + std::to_string(i));
    const auto& sent = Analytics::sent();
    EXPECT_LE(sent.size(), 2 * Analytics::keptInMemory);
    ASSERT_GE(sent.size(), Analytics::keptInMemory);
    EXPECT_EQ(sent.back().name, "Start_Level_9999");
    // With 3000 events kept, index 1 must be number 10000 - 3000 + 1 = 7001, so a gap or a swap
    // anywhere after it shows.
    for (std::size_t i = 1; i < sent.size(); ++i)
        ASSERT_EQ(sent[i].name, "Start_Level_" + std::to_string(10000 - sent.size() + i)) << "kept in order";
    Analytics::clear();
}
