// Clock changes against the time away and the daily streak, each row a series
// of real starts and quits on one saved-data folder: setting the clock back
// or ahead, a century either way, daylight saving, a time-zone change, a day
// boundary during play and a save from before the instants were kept. Only
// the real time away is paid, a stored time later than now is one logged
// clock fault, and the streak goes on by the player's calendar days.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/NumberText.h"
#include "core/StoredKeys.h"
#include "daily/TimeManager.h"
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

constexpr int hour = 3600;

// The clock reading the local time given, `offset` hours ahead of UTC.
WallTime local(int y, int mo, int d, int h, int mi, int offset = 0) {
    return WallTime::atLocal(DateTime(y, mo, d, h, mi, 0), offset * hour);
}

WallTime later(WallTime t, long long minutes, int offset) {
    return {t.utc + minutes * 60, offset * hour};
}

struct Session {
    std::vector<WallTime> clock; // at the start, then while running; the game quits at the last reading
    int minutes = -1;            // counted at the start (-1: not looked at)
    int streak = 0;              // the streak after the start's check (0: not looked at)
    bool newReward = false;      // a day's reward not yet claimed is open after that check
};

struct Case {
    const char* name;
    std::vector<Session> sessions;
    int faultLines;                                 // "Clock fault" lines over all the starts
    std::optional<DateTime> oldQuit = std::nullopt; // a save from before: local quit fields only
    const char* oldStreakStart = "";                // and its streak start as local text only
};

class ClockChanges : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(testing::TempDir()) / ("clock-changes-" + std::to_string(::getpid()));
    }
    void TearDown() override {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // One start, its streak check, its running readings and its quit; the
    // day's reward is claimed before the quit, as a player would.
    void play(const Session& s, const std::string& what) {
        game.reset();
        HarnessOptions o;
        o.dataDir = dir.string();
        game = std::make_unique<GameHarness>(o);
        WallClock::setFixed(s.clock.front());
        ASSERT_TRUE(game->startGame()) << what;
        game->runSeconds(TimeManager::checkDelay + 0.2f);
        faults += game->log().count("Clock fault");
        OffTimeCalculator* off = OffTimeCalculator::instance.get();
        ASSERT_TRUE(off) << what;
        if (s.minutes >= 0) {
            EXPECT_EQ(off->offlineMinutes, s.minutes) << what;
            FirstScreenManager* home = FirstScreenManager::instance.get();
            const bool paid = s.minutes >= FirstScreenManager::minOfflineMinutes;
            EXPECT_EQ(home->offlinePopUp->activeInHierarchy(), paid) << what;
            if (paid) {
                EXPECT_EQ(home->offlineEarningText->text, numberText::money(s.minutes * 10LL)) << what;
            }
        }
        const int streak = keys::consecutiveDay.get();
        if (s.streak) {
            EXPECT_EQ(streak, s.streak) << what;
            EXPECT_EQ(streak != keys::receivedRewardDayNum.get(), s.newReward) << what;
        }
        keys::receivedRewardDayNum.set(streak);
        for (std::size_t i = 1; i < s.clock.size(); ++i) {
            WallClock::setFixed(s.clock[i]);
            game->runSeconds(OffTimeCalculator::seenInterval + 0.1f);
        }
        Engine::quit();
    }

    std::filesystem::path dir;
    std::unique_ptr<GameHarness> game;
    int faults = 0;
};

TEST_F(ClockChanges, OnlyTheRealTimeAwayIsPaidAndTheStreakGoesOn) {
    const WallTime t = local(2026, 3, 10, 10, 0);
    const long long century = (DateTime(2126, 3, 10).dayNumber() - DateTime(2026, 3, 10).dayNumber()) * 1440;
    const Case cases[] = {
        {"the clock set back a year before quitting, then put right",
         {{{t, later(t, 5, 0), local(2025, 3, 10, 10, 5)}, -1, 1, true}, {{later(t, 25, 0)}, 20, 1, false}},
         0},
        {"the clock a year ahead for one start, then put right",
         {{{t, later(t, 1, 0)}, -1, 1, true},
          {{local(2027, 3, 10, 10, 2), local(2027, 3, 10, 10, 3)}, 525600 + 1, 1, false},
          {{later(t, 10, 0)}, 0, 1, false},
          {{local(2026, 3, 11, 9, 0)}, 1370, 2, true}},
         1},
        {"a century ahead", {{{t}, -1, 1, true}, {{local(2126, 3, 10, 10, 0)}, static_cast<int>(century)}}, 0},
        {"a century back",
         {{{t}, -1, 1, true}, {{local(1926, 3, 10, 10, 0)}, 0, 1, false}, {{local(1926, 3, 10, 10, 30)}, 30}},
         1},
        // 01:50 winter time, then 30 real minutes: the clock fields say 03:20.
        {"spring daylight saving",
         {{{local(2026, 3, 29, 1, 50, 1)}, -1}, {{later(local(2026, 3, 29, 1, 50, 1), 30, 2)}, 30}},
         0},
        // 02:50 summer time, then 40 real minutes: the clock fields say 02:30.
        {"autumn daylight saving",
         {{{local(2026, 10, 25, 2, 50, 2)}, -1}, {{later(local(2026, 10, 25, 2, 50, 2), 40, 1)}, 40}},
         0},
        // From Tokyo to Honolulu in five hours: the local clock reads fourteen hours earlier, the same day.
        {"a time-zone change",
         {{{local(2026, 3, 10, 18, 0, 9)}, -1, 1, true},
          {{later(local(2026, 3, 10, 18, 0, 9), 300, -10)}, 300, 1, false}},
         0},
        // Playing from 23:50 to 00:10 and back at 00:20: ten minutes away, and the new day counts.
        {"a day boundary during play",
         {{{local(2026, 3, 10, 23, 50), local(2026, 3, 11, 0, 10)}, -1, 1, true},
          {{local(2026, 3, 11, 0, 20)}, 10, 2, true}},
         0},
        {"a save with only the local quit fields and streak text",
         {{{local(2026, 3, 10, 10, 0, 1)}, 30, 2, true}},
         0,
         DateTime(2026, 3, 10, 9, 30, 0),
         "2026-03-09 20:00:00"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir);
        faults = 0;
        for (std::size_t i = 0; i < c.sessions.size(); ++i) {
            if (i == 0 && (c.oldQuit || *c.oldStreakStart)) {
                // The old save is written by a first process of its own.
                game.reset();
                HarnessOptions o;
                o.dataDir = dir.string();
                game = std::make_unique<GameHarness>(o);
                if (c.oldQuit) {
                    const DateTime& q = *c.oldQuit;
                    const int v[6] = {q.year, q.month, q.day, q.hour, q.minute, q.second};
                    for (int k = 0; k < 6; ++k) keys::offTime[k].set(v[k]);
                }
                if (*c.oldStreakStart) keys::previousDateTime.set(c.oldStreakStart);
                keys::receivedRewardDayNum.set(1);
                Prefs::sync();
            }
            play(c.sessions[i], std::string(c.name) + ", start " + std::to_string(i + 1));
        }
        EXPECT_EQ(faults, c.faultLines) << c.name;
    }
}

} // namespace
