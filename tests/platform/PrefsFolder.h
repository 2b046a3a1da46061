#pragma once
// A folder of its own for each preferences test, removed afterwards; `file`
// is the preferences file's path inside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "platform/prefs/Prefs.h"

namespace spin::test {

class PrefsFolder : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(testing::TempDir()) /
              ("prefs-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = (dir / "prefs.db").string();
    }
    void TearDown() override {
        Prefs::close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::string file;
};

} // namespace spin::test
