// The offline time across a real quit and start: the quit step stores the
// time, the next process counts the minutes, and later scenes keep the count.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/StoredKeys.h"
#include "home/FirstScreenManager.h"
#include "home/OffTimeCalculator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/WallClock.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {

// Plays several processes in one test: each startAt replaces the harness, and the folder in dir is
// what carries saved data from one to the next.
class QuitAndReturn : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs and neighbouring tests out of each
        // other's saves.
        dir =
            std::filesystem::path(testing::TempDir()) / ("offtime-" + std::to_string(::getpid()) + "-" +
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover folder would hold a quit time, and the first start must find none.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        // The harness works on this folder, so it goes before the folder is deleted.
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A new process on the same saved data, with the clock at `at`.
    void startAt(const DateTime& at) {
        // Ends the old process first; assigning alone would build the new harness while the old
        // one still existed.
        game.reset();
        HarnessOptions o;
        o.dataDir = dir.string();
        game = std::make_unique<GameHarness>(o);
        // Set before startGame, because the minutes away are counted during the start.
        WallClock::setFixed(at);
        keys::receivedRewardDayNum.set(1); // keeps the daily panel away
        ASSERT_TRUE(game->startGame());
        game->step(2);
    }

    std::filesystem::path dir;
    std::unique_ptr<GameHarness> game;
};

TEST_F(QuitAndReturn, TheQuitStepStoresTheTimeAndTheNextStartPaysTheMinutesAway) {
    startAt({2026, 12, 31, 23, 58, 30});
    EXPECT_EQ(OffTimeCalculator::instance->isTimeCorrect, 0) << "nothing stored on a first start";
    // Leaves only what the quit itself logs for the next check.
    game->log().clear();
    Engine::quit();
    EXPECT_TRUE(game->log().contains("Off time : 2026-12-31 23:58:30"));
    EXPECT_EQ(keys::offTime[0].get(), 2026);
    EXPECT_EQ(keys::offTime[1].get(), 12);
    EXPECT_EQ(keys::offTime[2].get(), 31);
    EXPECT_EQ(keys::offTime[3].get(), 23);
    EXPECT_EQ(keys::offTime[4].get(), 58);
    EXPECT_EQ(keys::offTime[5].get(), 30);

    startAt({2027, 1, 1, 0, 7, 29}); // 8 min 59 s later, in a new year
    OffTimeCalculator* off = OffTimeCalculator::instance.get();
    EXPECT_EQ(off->isTimeCorrect, 1);
    // Whole minutes only: 8 min 59 s gives 8, which passes the three-minute minimum and pays 8 x
    // $10 = $80.
    EXPECT_EQ(off->offlineMinutes, 8);
    ASSERT_TRUE(FirstScreenManager::instance->offlinePopUp->activeInHierarchy());
    EXPECT_EQ(FirstScreenManager::instance->offlineEarningText->text, "$80");
}

TEST_F(QuitAndReturn, OneCalculatorLivesThroughSceneLoadsAndCountsOnce) {
    // This first process exists only to store a quit time of 10:00.
    startAt({2026, 3, 10, 10, 0, 0});
    Engine::quit();
    startAt({2026, 3, 10, 10, 30, 0});
    // Held across the scene load to show that the same object survives it.
    Ref<OffTimeCalculator> first = OffTimeCalculator::instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->offlineMinutes, 30);
    first->offlineMinutes = 0; // paid out
    // Two hours after the stored quit, so a second count would show 120 instead of the 0 set
    // above.
    WallClock::setFixed({2026, 3, 10, 12, 0, 0});
    keys::home.set(1);
    ASSERT_TRUE(game->loadLevel(1));
    game->step(2);
    EXPECT_EQ(OffTimeCalculator::instance.get(), first.get());
    EXPECT_EQ(GameObject::findObjectsOfType<OffTimeCalculator>().size(), 1u) << "the new scene's copy destroyed itself";
    EXPECT_EQ(first->offlineMinutes, 0) << "the count is made once per process";
    EXPECT_FALSE(FirstScreenManager::instance->offlinePopUp->activeInHierarchy());
}

} // namespace
