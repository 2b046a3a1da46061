#pragma once
// The score of the current run and its multiplier, the best score and the
// player's money. Score, best score and money are whole "$" amounts; best
// score and money are stored at once whenever they change.
#include "core/StoredKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace spin {

class ScoreManager : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<ScoreManager> instance;

    int totalScore = 0;    // score of the current run
    int multiplier = 1;    // 1 to maxMultiplier
    int finalScore = 0;    // frozen at the end of a run; 0 once collected
    int doubleScore = 0;   // 2 x finalScore
    int bestScore = 0;     // stored keys::bestScore
    int totalEarnings = 0; // the money; stored keys::money
    int runningScore = 0;  // stored keys::runningScore read before the first frame
    float totalBonus = 0;  // sum of grantBonus(); not part of the score
    int airTimeBonus = 0;
    float distanceToComplete = 0;

    static constexpr int maxMultiplier = 7;

    // What the views show, announced as it changes: points earned or a bonus
    // (the amount to flash), and the balance after every change of the money.
    static inline Event<int> pointsEarned;
    static inline Event<int> moneyChanged;

    void awake() override;
    void start() override;

    // totalScore of the single instance (0 without one).
    static int getScore();
    // bestScore of the single instance (0 without one).
    static float getBestScore();
    int TotalEarnings() const { return totalEarnings; }
    void TotalEarnings(int value) { totalEarnings = value; }

    // A ring: playingLevelNum x trunc(points) x multiplier, shown as "$" + p.
    void grantPoints(float points);
    // A boss hit: trunc(points), no multiplier and no level factor.
    void grantBossPoints(float points);
    // Adds to totalBonus and shows it; not part of the score.
    void grantBonus(int points);
    // One multiplier step, stopping at maxMultiplier.
    void multiplierIncrement();
    // Freezes the run's score; a new best is stored and reported.
    void finalizeScore();
    // Stores finalScore as best when it beats bestScore.
    void checkIfBest();
    // Stores and reports a new best score.
    void setBestScore(int score);
    // Changes the money, stores it and announces the new balance.
    void creditEarnings(int creditAmount);
    void debitEarnings(int debitAmount);
    // Score 0, multiplier 1.
    void resetScore();
};

} // namespace spin
