// Ring and boss points, the multiplier, the best score and the money.
#include <climits>

#include "core/StoredKeys.h"
#include "home/FirstScreenManager.h"
#include "services/LocalGCManager.h"
#include "tests/core/CoreFixture.h"

using namespace coretest;

// Checks how the score manager turns rings, boss hits and bonuses into points, when a score
// becomes the best, and how money is stored and shown. Stored values are set before the level is
// opened, because the manager takes its starting values from them. Scores and money are whole
// numbers that lose fractions and stop at the limit of int.
TEST_F(CoreTest, RingPointsAreLevelTimesWholePointsTimesMultiplier) {
    struct Case {
        int scene, loopCount, multiplier;
        float points;
        int expected;
    };
    // The level is loopCount * 10 + scene, so the second case is level 12 * 1 * 7 = 84. Points
    // lose their fraction before multiplying: 1.9 counts as 1 and gives 7 * 1 * 3 = 21, and 0.5
    // gives 0.
    const Case cases[] = {
        {1, 0, 1, 1.0f, 1}, {2, 1, 7, 1.0f, 84}, {7, 0, 3, 1.0f, 21}, {7, 0, 3, 1.9f, 21}, {5, 0, 2, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.loopCount * 10 + c.scene) + " x" + std::to_string(c.multiplier));
        Engine::reset();
        keys::loopCount.set(c.loopCount);
        openLevel(c.scene);
        ScoreManager* score = ScoreManager::instance;
        // Starting from 10 shows that points are added to the score and do not replace it.
        score->totalScore = 10;
        score->multiplier = c.multiplier;
        score->grantPoints(c.points);
        EXPECT_EQ(score->totalScore, 10 + c.expected);
    }
}

TEST_F(CoreTest, BossPointsKeepOnlyTheirWholePart) {
    openLevel(6);
    ScoreManager* score = ScoreManager::instance;
    score->multiplier = 5;
    // Neither the level 6 nor the multiplier 5 enters here: 1500.9 adds exactly 1500.
    score->grantBossPoints(1500.9f);
    EXPECT_EQ(score->totalScore, 1500);
    score->grantBonus(40);
    EXPECT_EQ(score->totalScore, 1500) << "bonuses are not score";
    EXPECT_FLOAT_EQ(score->totalBonus, 40.0f);
}

TEST_F(CoreTest, MultiplierStopsAtSeven) {
    openLevel(1);
    ScoreManager* score = ScoreManager::instance;
    for (int step = 0; step < 10; ++step) score->multiplierIncrement();
    EXPECT_EQ(score->multiplier, 7);
    score->resetScore();
    EXPECT_EQ(score->multiplier, 1);
}

TEST_F(CoreTest, OnlyAScoreAboveTheBestIsANewBest) {
    keys::bestScore.set(50);
    openLevel(1);
    // The leaderboard manager logs an error when a score is reported without sign-in, so the log
    // shows whether a report was made.
    GameObject::create("Leaderboard")->addComponent<LocalGCManager>();
    ScoreManager* score = ScoreManager::instance;
    EXPECT_EQ(score->bestScore, 50);

    // Equal to the best is not above it, so nothing is reported, but the final and doubled scores
    // are still worked out.
    score->totalScore = 50;
    score->finalizeScore();
    EXPECT_EQ(score->finalScore, 50);
    EXPECT_EQ(score->doubleScore, 100);
    EXPECT_EQ(log.count("User not authenticated"), 0) << "no report for an equal score";

    score->totalScore = 51;
    score->finalizeScore();
    EXPECT_EQ(keys::bestScore.get(), 51);
    EXPECT_EQ(score->bestScore, 51);
    EXPECT_FLOAT_EQ(ScoreManager::getBestScore(), 51.0f);
    // The report reaches the leaderboard manager, which is not signed in here.
    EXPECT_EQ(log.count("Failed: User not authenticated!"), 1);
}

TEST_F(CoreTest, MoneyIsStoredAtOnceAndTheHomeLabelFollows) {
    keys::money.set(10);
    openLevel(1);
    auto* home = GameObject::create("Home")->addComponent<FirstScreenManager>();
    // This home view is built by hand, so it needs its label before money changes can be shown on
    // it.
    home->totalEarnings = label("Money", nullptr);
    ScoreManager* score = ScoreManager::instance;
    EXPECT_EQ(score->TotalEarnings(), 10);

    // 10 + 100 = 110 must be in storage and on the label straight after the call, with no frame
    // run in between.
    score->creditEarnings(100);
    EXPECT_EQ(keys::money.get(), 110);
    EXPECT_EQ(home->totalEarnings->text, "$110");
    score->debitEarnings(30);
    EXPECT_EQ(keys::money.get(), 80);
    EXPECT_EQ(score->TotalEarnings(), 80);
    EXPECT_EQ(home->totalEarnings->text, "$80");
}

TEST_F(CoreTest, ScoreStartsFromTheStoredValuesBeforeTheFirstFrame) {
    keys::runningScore.set(300);
    keys::bestScore.set(900);
    keys::money.set(45);
    openLevel(2);
    ScoreManager* score = ScoreManager::instance;
    EXPECT_EQ(score->runningScore, 300);
    EXPECT_EQ(score->bestScore, 900);
    EXPECT_EQ(score->totalEarnings, 45);
    // The score and multiplier of the new level start afresh, whatever running score was stored.
    EXPECT_EQ(score->totalScore, 0);
    EXPECT_EQ(score->multiplier, 1);
}

TEST_F(CoreTest, MoneyAndScoreStopAtTheLimitInsteadOfWrapping) {
    keys::money.set(INT_MAX - 50);
    openLevel(1);
    ScoreManager* score = ScoreManager::instance;
    // INT_MAX - 50 + 100 would pass the limit by 50, so the balance stops at INT_MAX.
    score->creditEarnings(100);
    EXPECT_EQ(keys::money.get(), INT_MAX);
    EXPECT_EQ(score->TotalEarnings(), INT_MAX);
    score->debitEarnings(INT_MAX);
    EXPECT_EQ(keys::money.get(), 0);
    // INT_MIN has no positive counterpart in int, so the sum has to be made in a wider type or
    // limited before it is negated.
    score->debitEarnings(INT_MIN); // a debit of the most negative amount is a credit
    EXPECT_EQ(keys::money.get(), INT_MAX);

    score->totalScore = INT_MAX - 1;
    score->multiplier = 7;
    // Level 1 with multiplier 7 makes 7,000,000 points, far more than the single point of room
    // left.
    score->grantPoints(1e6f);
    EXPECT_EQ(score->totalScore, INT_MAX);
    // Doubling is limited as well, since twice INT_MAX does not fit in int.
    score->finalizeScore();
    EXPECT_EQ(score->doubleScore, INT_MAX);
}
