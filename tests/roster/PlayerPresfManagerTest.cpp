// The stored side of the roster: what Init loads on a fresh install and after
// changes, and that the setters write their keys without touching the statics.
#include <gtest/gtest.h>

#include "core/StoredKeys.h"
#include "platform/core/Statics.h"
#include "platform/prefs/Prefs.h"
#include "roster/PlayerPresfManager.h"

using namespace spin;

namespace {

class PlayerPresfManagerTest : public testing::Test {
protected:
    void SetUp() override {
        Prefs::close();
        Statics::resetAll();
    }
    void TearDown() override { Prefs::close(); }
};

TEST_F(PlayerPresfManagerTest, FreshInstallHasTheFirstTopUnlockedAndSelectedAndTheRestLocked) {
    PlayerPresfManager::Init(5);
    const std::vector<int> expected{0, 2, -1, -1, -1, -1};
    EXPECT_EQ(PlayerPresfManager::playersStatsValue.get(), expected);
    EXPECT_EQ(PlayerPresfManager::selectedPlayerNum, 1);
    EXPECT_EQ(PlayerPresfManager::consecutiveDay, 1);
    EXPECT_EQ(PlayerPresfManager::receivedRewardDayNum, 0);
}

TEST_F(PlayerPresfManagerTest, SettersStoreTheirKeysAndLeaveTheLoadedValuesAlone) {
    PlayerPresfManager::Init(4);
    PlayerPresfManager::Prefs_Selected_Player_Num(3);
    PlayerPresfManager::Prefs_ConsecutiveDay(4);
    PlayerPresfManager::Prefs_ReceivedRewardDayNum(2);
    EXPECT_EQ(PlayerPresfManager::selectedPlayerNum, 1);
    EXPECT_EQ(PlayerPresfManager::consecutiveDay, 1);
    EXPECT_EQ(keys::selectedPlayer.get(0), 3);
    EXPECT_EQ(keys::consecutiveDay.get(0), 4);
    EXPECT_EQ(keys::receivedRewardDayNum.get(), 2);

    PlayerPresfManager::Init(4);
    EXPECT_EQ(PlayerPresfManager::selectedPlayerNum, 3);
    EXPECT_EQ(PlayerPresfManager::consecutiveDay, 4);
    EXPECT_EQ(PlayerPresfManager::receivedRewardDayNum, 2);
}

TEST_F(PlayerPresfManagerTest, StatusSetterStoresTheKeyAndTheElement) {
    PlayerPresfManager::Init(4);
    PlayerPresfManager::Prefs_SetPlayerStats(3, PlayerStatsEnum::unlockedFromGamePlay);
    EXPECT_EQ(Prefs::getInt(keys::playerStats(3), -7), 1);
    EXPECT_EQ(PlayerPresfManager::playersStatsValue[3], 1);
    // A key never stored reads 0 through the getter (only Init defaults to locked).
    EXPECT_EQ(PlayerPresfManager::Prefs_GetPlayerStats(4), 0);
    EXPECT_EQ(PlayerPresfManager::playersStatsValue[4], 0);
    EXPECT_EQ(PlayerPresfManager::playersStatsValue[0], 0);
}

} // namespace
