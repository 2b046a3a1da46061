// The three upgrade cards bought through the home view up to levels 1, 2 and
// their bound: what the card shows is what the race and the offline pay
// give, in the scene it was bought in and after a restart, and a card at its
// bound says MAX and takes no more money.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "content/interface/HomeView.h"
#include "core/ScoreManager.h"
#include "core/StoredKeys.h"
#include "home/FirstScreenManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/WallClock.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "player/MovementController.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {

const DateTime bought(2026, 3, 10, 10, 0, 0);

class Upgrades : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(testing::TempDir()) / ("upgrades-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A new process on the saved data, with the clock at `at`.
    void startAt(const DateTime& at) {
        game.reset();
        HarnessOptions o;
        o.dataDir = dir.string();
        game = std::make_unique<GameHarness>(o);
        WallClock::setFixed(at);
        keys::receivedRewardDayNum.set(1); // keeps the daily panel away
        ASSERT_TRUE(game->startGame());
        game->step(2);
        ASSERT_TRUE(FirstScreenManager::instance);
    }
    static std::string text(const Ref<Text>& t) { return t ? t->text : "<none>"; }
    static int money() { return keys::money.get(); }

    std::filesystem::path dir;
    std::unique_ptr<GameHarness> game;
};

TEST_F(Upgrades, EachCardGivesWhatItShowsAndStopsAtItsBound) {
    struct Case {
        const char* button;
        int level;              // bought up to from level 1
        const char* value;      // the card's value text
        const char* cost;       // the card's price text
        int topSpeed;           // the top's forward speed target
        float accelleration;    // the drive bursts' base acceleration
        const char* anHourAway; // the offline pop-up after an hour away
    };
    const Case cases[] = {
        {homeButtons::BUY_SPEED, 1, "120 mph", "$10", 200, 50, "$600"},
        {homeButtons::BUY_SPEED, 2, "140 mph", "$210", 233, 50, "$600"},
        {homeButtons::BUY_SPEED, 4, "180 mph", "MAX", 300, 50, "$600"},
        {homeButtons::BUY_BOOST, 2, "16.0 Gs", "$210", 200, 50 * 16 / 6.0f, "$600"},
        {homeButtons::BUY_BOOST, 4, "36.0 Gs", "MAX", 200, 300, "$600"},
        {homeButtons::BUY_EARNING, 2, "$650/hr", "$210", 200, 50, "$650"},
        {homeButtons::BUY_EARNING, 4, "$750/hr", "$910", 200, 50, "$750"},
        {homeButtons::BUY_EARNING, 12, "$1,150/hr", "$7,710", 200, 50, "$1,150"}, // no bound
    };
    // The card's value and price texts, and its buy step called directly.
    struct Card {
        Ref<Text> value, cost;
        void (FirstScreenManager::*buy)();
    };
    auto card = [](const std::string& button) {
        FirstScreenManager* h = FirstScreenManager::instance.get();
        if (button == homeButtons::BUY_SPEED)
            return Card{h->topSpeedValue, h->SpeedCost, &FirstScreenManager::buySpeed};
        if (button == homeButtons::BUY_BOOST)
            return Card{h->boostPowerValue, h->boostCost, &FirstScreenManager::buyBoost};
        return Card{h->earningIncrementValue, h->incrementCost, &FirstScreenManager::buyEarningIncrement};
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.button) + " level " + std::to_string(c.level);
        std::filesystem::remove_all(dir);
        startAt(bought);
        ScoreManager::instance->creditEarnings(100000);
        game->step();
        for (int l = 1; l < c.level; ++l) ASSERT_TRUE(game->click(c.button)) << what;
        Card shown = card(c.button);
        EXPECT_EQ(text(shown.value), c.value) << what;
        EXPECT_EQ(text(shown.cost), c.cost) << what;
        // The top of this very scene drives with the new figures.
        EXPECT_EQ(MovementController::instance->topSpeed, c.topSpeed) << what;
        EXPECT_FLOAT_EQ(MovementController::instance->accelleration, c.accelleration) << what;
        if (std::string(c.cost) == "MAX") {
            const int before = money();
            EXPECT_FALSE(game->hasButton(c.button)) << what << ": a card at its bound is greyed";
            (FirstScreenManager::instance.get()->*shown.buy)();
            EXPECT_EQ(money(), before) << what << ": nothing sold past the bound";
            EXPECT_EQ(text(shown.value), c.value) << what;
            EXPECT_EQ(text(shown.cost), "MAX") << what;
        }
        Engine::quit();

        startAt(DateTime::fromSeconds(bought.totalSeconds() + 3600));
        FirstScreenManager* h = FirstScreenManager::instance.get();
        shown = card(c.button);
        EXPECT_EQ(text(shown.value), c.value) << what << " after a restart";
        EXPECT_EQ(text(shown.cost), c.cost) << what << " after a restart";
        EXPECT_EQ(MovementController::instance->topSpeed, c.topSpeed) << what << " after a restart";
        EXPECT_FLOAT_EQ(MovementController::instance->accelleration, c.accelleration) << what << " after a restart";
        ASSERT_TRUE(h->offlinePopUp->activeInHierarchy()) << what;
        EXPECT_EQ(text(h->offlineEarningText), c.anHourAway) << what;
        EXPECT_EQ(text(h->offlineRateText), text(h->earningIncrementValue) + ", paid for every minute") << what;
    }
}

} // namespace
