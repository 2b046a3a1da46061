// Every credit of a run's money on a result screen counts once toward the
// money statistic: collect, collect and go on, and the rewarded double; a
// second press counts nothing more, and neither does a run that earned nothing.
#include "HudFixture.h"
#include "content/prefabs/RosterTops.h"
#include "roster/UnlockDiscription.h"

#include "core/StoredKeys.h"

using namespace hudtest;

namespace {

TEST_F(HudTest, EachCreditOfARunsMoneyCountsOnce) {
    struct Case {
        const char* name;
        bool levelComplete;
        void (UIManager::*press)(); // the result screen's button
        bool video;                 // the money comes when the rewarded video pays
        int earned;
        int counted;
    };
    const Case cases[] = {
        {"collect", false, &UIManager::collectMoneyAndReturn, false, 25, 1},
        {"collect and continue", true, &UIManager::collectMoneyAndContinue, false, 25, 1},
        {"rewarded double, restart", false, &UIManager::collectDoubleAndRestart, true, 25, 1},
        {"rewarded double, continue", true, &UIManager::collectDoubleAndContinue, true, 25, 1},
        {"a run that earned nothing", false, &UIManager::collectMoneyAndReturn, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        Prefs::close();
        Input::install();
        useHudBuildList();
        openRun(2);
        score().finalScore = c.earned;
        score().doubleScore = 2 * c.earned;
        if (c.levelComplete) {
            LevelManager::instance->levelComplete();
            ui().LevelCompleteUI();
        } else {
            ui().GameOverUI();
        }
        const int before = GameStatistics::Earn_Money_X_Times;
        (ui().*c.press)();
        if (c.video) {
            EXPECT_EQ(GameStatistics::Earn_Money_X_Times, before) << "nothing before the video has paid";
            JCBridge::rewardVideoStatus = JCBridge::RewardVideoStatus::giveReward;
            Engine::runFrames(1);
        } else {
            (ui().*c.press)(); // pressed twice on the same screen
        }
        EXPECT_EQ(GameStatistics::Earn_Money_X_Times, before + c.counted);
        EXPECT_EQ(Prefs::getInt(keys::earnMoneyXTimes), before + c.counted) << "stored at once";
    }
}

// Three collected runs of 300 coins each move the money statistic by 3, not
// 900, and the feat of the top it unlocks asks for collected runs.
TEST_F(HudTest, TheMoneyTopsFeatNamesWhatItsCounterCounts) {
    const RosterTop* goldie = nullptr;
    for (const RosterTop& t : rosterTops())
        if (t.unlockType == PlayerData::Earn_Money_X_Times) goldie = &t;
    ASSERT_NE(goldie, nullptr);
    EXPECT_STREQ(goldie->look.name, "Goldie");
    int before = 0;
    for (int run = 0; run < 3; ++run) {
        openRun(2);
        if (run == 0) before = GameStatistics::Earn_Money_X_Times; // read from the saves by now
        score().finalScore = 300;
        ui().GameOverUI();
        ui().collectMoneyAndReturn();
        runUntilLoaded();
    }
    EXPECT_EQ(GameStatistics::Earn_Money_X_Times, before + 3);
    EXPECT_EQ(UnlockDiscription::GetUnlockDis(true, goldie->unlockType, goldie->valueToUnlock),
              "Collect your winnings " + std::to_string(goldie->valueToUnlock) + " times");
}

} // namespace
