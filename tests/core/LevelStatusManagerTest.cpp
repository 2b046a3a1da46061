// The mission grid's statuses and their stored text.
#include <array>

#include "core/LevelStatusManager.h"
#include "core/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "tests/core/CoreFixture.h"

using namespace coretest;

namespace {

// Checks how stored status text fills the 30-entry status array, how completing or failing a
// mission changes both, and that selecting a locked entry starts no scene load. The array and the
// selected index are static state of the manager, so each test fills the array before relying on
// it. Expected arrays are written as their leading values, and the entries after them stay 0.
std::array<int, 30> statuses(std::initializer_list<int> head) {
    std::array<int, 30> a{};
    std::size_t i = 0;
    for (int v : head) a[i++] = v;
    return a;
}

} // namespace

TEST_F(CoreTest, StatusTextFillsTheArray) {
    struct Case {
        const char* stored;
        std::array<int, 30> expected;
    };
    // Empty text still opens the first entry. In "3:x:2" the unreadable piece becomes 0 but keeps
    // its place, so the 2 lands at index 2. Pieces past the thirtieth are dropped.
    const Case cases[] = {
        {"", statuses({1})},
        {"2:2:1:", statuses({2, 2, 1})},
        {"3:x:2", statuses({3, 0, 2})},
        {" 2 :-1:+3:", statuses({2, -1, 3})},
        {"1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:9:9",
         [] {
             std::array<int, 30> a;
             a.fill(1);
             return a;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::deleteAll();
        // Every case but the last expects 0 here, so a fill that wrote just the pieces it read
        // would leave the 7 and fail.
        LevelStatusManager::levelUnlockStatus[5] = 7; // left over from before
        // The empty case leaves the key unset, which is what the hasKey check below relies on.
        if (*c.stored) keys::levelUnlockStatus.set(c.stored);
        LevelStatusManager::fillLevelUnlockStatusArray();
        EXPECT_EQ(LevelStatusManager::levelUnlockStatus.get(), c.expected);
        EXPECT_EQ(Prefs::hasKey(keys::levelUnlockStatus), *c.stored != 0) << "filling stores nothing";
    }
}

TEST_F(CoreTest, MissionCompleteOpensTheNextAndTheNextGroup) {
    LevelStatusManager::fillLevelUnlockStatusArray();
    LevelStatusManager::selectedLevelIndex = 0;
    LevelStatusManager::missionComplete();
    // Completing entry 0 marks it 2 and opens entry 1 as next and entry 3, three further on. Entry
    // 2 stays 0.
    EXPECT_EQ(LevelStatusManager::levelUnlockStatus.get(), statuses({2, 1, 0, 1}));
    EXPECT_EQ(keys::levelUnlockStatus.get().substr(0, 10), "2:1:0:1:0:");
    // 30 one-digit statuses, each followed by a colon, make 60 characters.
    EXPECT_EQ(LevelStatusManager::statusText().size(), 60u);

    // Completing again changes nothing; a failed new entry becomes attempted.
    LevelStatusManager::missionComplete();
    LevelStatusManager::selectedLevelIndex = 1;
    LevelStatusManager::missionFailed();
    EXPECT_EQ(LevelStatusManager::levelUnlockStatus.get(), statuses({2, 3, 0, 1}));
    LevelStatusManager::missionFailed();
    EXPECT_EQ(LevelStatusManager::levelUnlockStatus[1], 3);

    // The group rule stops short of the last entries.
    LevelStatusManager::selectedLevelIndex = 27;
    // Three past 27 would be index 30, beyond the last index 29, so just the next entry opens.
    LevelStatusManager::missionComplete();
    EXPECT_EQ(LevelStatusManager::levelUnlockStatus[27], 2);
    EXPECT_EQ(LevelStatusManager::levelUnlockStatus[28], 1);
    LevelStatusManager::selectedLevelIndex = 29;
    LevelStatusManager::missionComplete();
    EXPECT_EQ(LevelStatusManager::levelUnlockStatus[29], 2);

    // The stored text reads back the same.
    const auto before = LevelStatusManager::levelUnlockStatus.get();
    // The array is cleared first, so the comparison can only pass if the values come back from the
    // stored text.
    LevelStatusManager::levelUnlockStatus.get().fill(0);
    LevelStatusManager::fillLevelUnlockStatusArray();
    EXPECT_EQ(LevelStatusManager::levelUnlockStatus.get(), before);
}

TEST_F(CoreTest, ALockedMissionDoesNotLoad) {
    LevelStatusManager::fillLevelUnlockStatusArray();
    auto* grid = GameObject::create("Grid")->addComponent<LevelStatusManager>();
    // Entry 3 is 0 after a fresh fill. The selection is recorded all the same, but no load is
    // asked for and no error is logged.
    grid->levelSelected(3);
    EXPECT_EQ(LevelStatusManager::selectedLevelIndex, 3);
    EXPECT_FALSE(SceneManager::loadPending());
    EXPECT_EQ(log.errorCount(), 0);
    grid->levelSelected(0); // open, but no mission scene in this build
    EXPECT_EQ(log.errorCount(), 1);
}
