#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/services/Analytics.h"

using namespace spin;

TEST(Analytics, ProgressionEventsAppendJsonLines) {
    std::string path = testing::TempDir() + "analytics-" + std::to_string(getpid()) + ".jsonl";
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
