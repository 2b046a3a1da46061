// The consecutive-day streak across days, months and years (clock changes:
// tests/home/ClockChangesTest.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StoredKeys.h"
#include "daily/TimeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/WallClock.h"
#include "platform/prefs/Prefs.h"
#include "roster/PlayerPresfManager.h"
#include "tests/platform/PrefsFolder.h"

using namespace spin;

namespace {

// Stored values live in a file, so that they outlast each simulated process.
class Streak : public test::PrefsFolder {
protected:
    void SetUp() override {
        PrefsFolder::SetUp();
        Prefs::open(file);
        raised.clear();
        // The handler writes into this fixture, so the subscription must not outlive it. It stays
        // in force through the Engine::reset() in openOn, which lets raised collect values over
        // several starts.
        id = TimeManager::OnconsecutiveDay.subscribe([this](int d) { raised.push_back(d); });
    }
    void TearDown() override {
        // Dropped first, so that nothing can call the handler once the fixture is gone.
        id.reset();
        PrefsFolder::TearDown();
    }

    // One start of the game on `day`: a fresh process loads the home scene
    // and the check runs a second later.
    void openOn(const DateTime& day) {
        // The order matters: reset ends the previous process, the saved file is reopened, and the
        // clock is set before the scene load creates the TimeManager that will read it.
        Engine::reset();
        Prefs::open(file);
        WallClock::setFixed(day);
        SceneManager::setBuildList(
            {{"Home", [] { GameObject::create("TimeManager")->addComponent<TimeManager>(); }}, {"Other", [] {}}});
        ASSERT_TRUE(SceneManager::loadSceneNow("Home"));
        // Just past the one-second delay, so the check has run by the time this returns.
        Engine::runGameSeconds(1.1f);
    }
    static int stored() { return keys::consecutiveDay.get(); }
    static std::string start() { return keys::previousDateTime.get(); }

    std::vector<int> raised;
    Subscription id;
};

TEST_F(Streak, FirstStartRecordsDayOneAndTheNextDayExtendsItOnce) {
    openOn({2026, 3, 10, 9, 30, 0});
    EXPECT_EQ(start(), "2026-03-10 09:30:00");
    EXPECT_EQ(raised, std::vector<int>{1});
    EXPECT_EQ(PlayerPresfManager::consecutiveDay.get(), 1);

    raised.clear();
    openOn({2026, 3, 10, 22, 0, 0});
    EXPECT_TRUE(raised.empty()) << "a second start on the first day changes nothing";

    // Only 14 h 35 min after the first start, yet it counts as day two: the calendar date decides,
    // not a full 24 hours. raised was not cleared after the second start, so exactly {2} also
    // shows that start added nothing.
    openOn({2026, 3, 11, 0, 5, 0});
    EXPECT_EQ(raised, std::vector<int>{2});
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(start(), "2026-03-10 09:30:00") << "the streak keeps its first day";

    raised.clear();
    openOn({2026, 3, 11, 23, 59, 0});
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(stored(), 2);
}

TEST_F(Streak, CalendarDatesDecideAcrossMonthsAndYears) {
    struct Case {
        const char* started;
        int streak;
        DateTime now;
        int expected;         // streak after the check
        const char* newStart; // "" when the start stays
    };
    // Counting the start date as day 1, a day one above the stored streak extends it, a later one
    // restarts it at 1, and one already reached changes nothing. From 10 March with streak 2, 12
    // March is day 3 and gives 3, while 13 March is day 4 and restarts.
    const Case cases[] = {
        {"2026-03-10 12:00:00", 2, {2026, 3, 12, 8, 0, 0}, 3, ""},
        {"2026-03-10 12:00:00", 2, {2026, 3, 13, 8, 0, 0}, 1, "2026-03-13 08:00:00"}, // a day missed
        {"2026-01-30 12:00:00", 2, {2026, 2, 1, 8, 0, 0}, 3, ""},                     // into February
        {"2026-01-30 12:00:00", 2, {2026, 2, 5, 8, 0, 0}, 1, "2026-02-05 08:00:00"}, // days missed over the month's end
        {"2026-12-30 12:00:00", 2, {2027, 1, 1, 0, 1, 0}, 3, ""},                    // into a new year
        {"2026-02-10 12:00:00", 1, {2026, 3, 10, 8, 0, 0}, 1, "2026-03-10 08:00:00"}, // same day of month, a month on
        {"2026-03-10 12:00:00", 3, {2026, 3, 11, 8, 0, 0}, 3, ""},                    // today already counted
    };
    for (const Case& c : cases) {
        // Clears what the previous row's start saved, so each row depends on its own two values.
        Prefs::deleteAll();
        keys::previousDateTime.set(c.started);
        keys::consecutiveDay.set(c.streak);
        raised.clear();
        openOn(c.now);
        const std::string what = std::string(c.started) + " x" + std::to_string(c.streak) + " -> " + c.now.toText();
        EXPECT_EQ(stored(), c.expected) << what;
        EXPECT_EQ(PlayerPresfManager::consecutiveDay.get(), c.expected) << what;
        EXPECT_EQ(start(), *c.newStart ? c.newStart : c.started) << what;
        // A restart is announced even when the number stays the same: the 10 February row goes
        // from 1 to 1 with a new start and still raises 1.
        if (c.expected != c.streak || *c.newStart)
            EXPECT_EQ(raised, std::vector<int>{c.expected}) << what;
        else
            EXPECT_TRUE(raised.empty()) << what;
    }
}

TEST_F(Streak, TheCheckWaitsASecondAndRunsOnlyInItsOwnScene) {
    WallClock::setFixed({2026, 3, 10, 9, 0, 0});
    SceneManager::setBuildList(
        {{"Home", [] { GameObject::create("TimeManager")->addComponent<TimeManager>(); }}, {"Other", [] {}}});
    ASSERT_TRUE(SceneManager::loadSceneNow("Home"));
    // Stops short of the delay; the 0.2 s further down brings the total to 1.1 s and lets the
    // check run.
    Engine::runGameSeconds(0.9f);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(start(), "");
    Engine::runGameSeconds(0.2f);
    EXPECT_EQ(raised, std::vector<int>{1});

    // A tracker kept across loads examines the streak only in the scene it was made in.
    keepOnLoad(&TimeManager::instance->gameObject());
    WallClock::setFixed({2026, 3, 11, 9, 0, 0});
    ASSERT_TRUE(SceneManager::loadSceneNow("Other"));
    // Longer than the delay, so the silence comes from the scene and not from a check still
    // waiting.
    Engine::runGameSeconds(1.5f);
    EXPECT_EQ(raised, std::vector<int>{1});
    // Home's builder adds another TimeManager while the kept one still exists, yet day 2 must be
    // raised once only.
    ASSERT_TRUE(SceneManager::loadSceneNow("Home"));
    Engine::runGameSeconds(1.5f);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(raised, (std::vector<int>{1, 2}));
}

TEST_F(Streak, AnUnreadableStartRestartsTheStreakWithOneLogLine) {
    keys::previousDateTime.set("last tuesday");
    // A streak above 1 makes the restart visible in the stored number.
    keys::consecutiveDay.set(4);
    // Created before openOn so that it captures what the check logs.
    LogCapture log;
    openOn({2026, 3, 10, 9, 0, 0});
    EXPECT_EQ(log.count("is not a date"), 1);
    EXPECT_EQ(start(), "2026-03-10 09:00:00");
    EXPECT_EQ(raised, std::vector<int>{1});
    EXPECT_EQ(stored(), 1);
}

} // namespace
