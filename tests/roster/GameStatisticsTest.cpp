// The lifetime counters: loaded once, stored as they change and when their
// holder goes, never stored below 0, and kept across a restart of the process.
#include <climits>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/LevelStatusManager.h"
#include "core/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "roster/GameStatistics.h"

using namespace spin;
namespace fs = std::filesystem;

namespace {

// Tests read the counters straight after this call without running a frame, so the stored values
// must be loaded while the component is being added.
GameStatistics* makeHolder() {
    return GameObject::create("GameStatistics")->addComponent<GameStatistics>();
}

// Gives each test its own directory, named after the process and the test, so that runs side by
// side do not share a prefs file. Only tests that call Prefs::open(file) use that file; the others
// start with none open.
class GameStatisticsTest : public testing::Test {
protected:
    fs::path dir;
    std::string file;

    void SetUp() override {
        dir = fs::path(testing::TempDir()) / ("stats-" + std::to_string(getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process number may have left.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.db").string();
        Prefs::close();
    }
    void TearDown() override {
        // The file is closed before its directory is removed.
        Prefs::close();
        fs::remove_all(dir);
    }
};

} // namespace

TEST_F(GameStatisticsTest, CountsSurviveAProcessThatIsKilledBeforeItsHolderGoes) {
    ASSERT_TRUE(Prefs::open(file));
    // Stored before the holder exists, because the counters are read only when it is made.
    Prefs::setInt(keys::jumpXTimes, 3);
    makeHolder();
    EXPECT_EQ(GameStatistics::Jump_X_times, 3);
    EXPECT_EQ(GameStatistics::Die_X_Times, 0);

    // Changes come by +=, ++ and plain assignment. Each must store at once, since nothing else
    // writes them before the close below.
    GameStatistics::Jump_X_times += 1;
    GameStatistics::Die_X_Times += 1;
    ++GameStatistics::Hit_Obstacles_X_Times;
    GameStatistics::Reach_X7_Speed_X_Times = 2;

    // The process dies here: the file is let go without the holder's destroy-time store.
    Prefs::close();
    // Resetting after the close matters: a store made by a holder that goes away here can no
    // longer reach the file.
    Engine::reset();
    EXPECT_EQ(GameStatistics::Jump_X_times, -1) << "a new process has read nothing yet";

    ASSERT_TRUE(Prefs::open(file));
    makeHolder();
    EXPECT_EQ(GameStatistics::Jump_X_times, 4);
    EXPECT_EQ(GameStatistics::Die_X_Times, 1);
    EXPECT_EQ(GameStatistics::Hit_Obstacles_X_Times, 1);
    EXPECT_EQ(GameStatistics::Reach_X7_Speed_X_Times, 2);
    // A counter with nothing stored loads as 0, not as the unread mark -1.
    EXPECT_EQ(GameStatistics::Earn_Money_X_Times, 0);
}

TEST_F(GameStatisticsTest, TheHolderStoresEveryCounterWhenItGoes) {
    ASSERT_TRUE(Prefs::open(file));
    GameStatistics* holder = makeHolder();
    GameStatistics::Perfect_Levels_X_Times += 2;
    // With the keys gone, the ones found after reopening can only come from the holder's last
    // store.
    Prefs::deleteAll(); // whatever was stored on the way
    destroy(&holder->gameObject());
    // destroy() takes effect during a frame, so one must run before the instance reads as gone.
    Engine::runFrames(1);
    EXPECT_FALSE(GameStatistics::instance);
    Prefs::close();

    ASSERT_TRUE(Prefs::open(file));
    for (GameStatistics::Counter* c : GameStatistics::counters()) EXPECT_TRUE(Prefs::hasKey(c->key())) << c->key();
    EXPECT_EQ(Prefs::getInt(keys::perfectLevelsXTimes), 2);
}

TEST_F(GameStatisticsTest, ADuplicateRemovesItselfAndStoresWithoutResetting) {
    makeHolder();
    GameStatistics* first = GameStatistics::instance;
    GameStatistics::Hit_Opponents_X_Times += 5;
    // Wipes the store so that the values checked below must have been written by the departing
    // duplicate.
    Prefs::deleteAll();
    makeHolder();
    Engine::runFrames(1);
    EXPECT_EQ(GameStatistics::instance.get(), first);
    EXPECT_EQ(GameObject::findObjectsOfType<GameStatistics>().size(), 1u);
    EXPECT_EQ(GameStatistics::Hit_Opponents_X_Times, 5);
    // The fallback -1 tells a missing key from a stored 0, which matters for the untouched jump
    // count on the next line.
    EXPECT_EQ(Prefs::getInt(keys::hitOpponentsXTimes, -1), 5);
    EXPECT_EQ(Prefs::getInt(keys::jumpXTimes, -1), 0);
}

TEST_F(GameStatisticsTest, TheHolderSurvivesSceneLoads) {
    // Both scenes build a holder, so loading B makes a duplicate beside the one kept from A.
    SceneManager::setBuildList({{"A", [] { makeHolder(); }}, {"B", [] { makeHolder(); }}});
    ASSERT_TRUE(SceneManager::loadSceneNow("A"));
    GameStatistics* first = GameStatistics::instance;
    SceneManager::loadScene("B");
    // loadScene() only asks for the change; these frames cover the load and the duplicate's
    // removal.
    Engine::runFrames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
    EXPECT_EQ(GameStatistics::instance.get(), first);
    EXPECT_EQ(GameObject::findObjectsOfType<GameStatistics>().size(), 1u);
}

TEST_F(GameStatisticsTest, ACountAtTheTopOfIntStaysThere) {
    Prefs::setInt(keys::hitOpponentsXTimes, INT_MAX);
    makeHolder();
    // Adding 1 to INT_MAX would overflow a signed int, so both += and ++ have to stop at the top.
    GameStatistics::Hit_Opponents_X_Times += 1;
    ++GameStatistics::Hit_Opponents_X_Times;
    EXPECT_EQ(GameStatistics::Hit_Opponents_X_Times, INT_MAX);
    EXPECT_EQ(Prefs::getInt(keys::hitOpponentsXTimes), INT_MAX);
}

TEST_F(GameStatisticsTest, CountsAreNeverStoredBelowZero) {
    Prefs::setInt(keys::dieXTimes, -4); // a damaged value
    makeHolder();
    // Loading keeps the damaged value as it is. Only storing raises it to 0: -4 + 1 = -3 is
    // written as 0.
    EXPECT_EQ(GameStatistics::Die_X_Times, -4);
    GameStatistics::Die_X_Times += 1;
    EXPECT_EQ(Prefs::getInt(keys::dieXTimes), 0);
    GameStatistics::storeAll();
    EXPECT_EQ(Prefs::getInt(keys::dieXTimes), 0);
}

TEST_F(GameStatisticsTest, CountsBeforeAnyHolderDoNotOverwriteTheStoredOnes) {
    Prefs::setInt(keys::jumpXTimes, 8);
    Prefs::setInt(keys::dieXTimes, 6);
    // An unread counter stands at -1, so adding 1 and storing would put 0 over the 6. The early
    // death is not added later either: the holder loads 6, not 7.
    GameStatistics::Die_X_Times += 1; // no holder has read the stored values yet
    EXPECT_EQ(Prefs::getInt(keys::dieXTimes), 6);
    makeHolder();
    EXPECT_EQ(GameStatistics::Jump_X_times, 8);
    EXPECT_EQ(GameStatistics::Die_X_Times, 6);
}

TEST_F(GameStatisticsTest, TheHolderFillsTheMissionStatuses) {
    // Each status ends with a colon, so the text splits into 2 for the first entry and 1 for the
    // second.
    keys::levelUnlockStatus.set("2:1:");
    makeHolder();
    EXPECT_EQ(LevelStatusManager::levelUnlockStatus[0], 2);
    EXPECT_EQ(LevelStatusManager::levelUnlockStatus[1], 1);
}
