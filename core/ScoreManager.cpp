/*
 * Counts a run's score in memory and writes the best score and the money to the stored keys as
 * soon as they change. start() loads the stored values and zeroes the run, so points granted
 * before it are lost. Grants then add up in totalScore until finalizeScore() copies it out; the
 * copy leaves totalScore standing, and resetScore() clears it.
 */
#include "core/ScoreManager.h"

#include <climits>
#include <cmath>

#include "core/LevelManager.h"
#include "core/Saturating.h"
#include "core/StoredKeys.h"
#include "platform/prefs/Prefs.h"
#include "services/LocalGCManager.h"

namespace spin {

void ScoreManager::awake() {
    instance = this;
}

void ScoreManager::start() {
    multiplier = 1;
    totalBonus = 0;
    airTimeBonus = 0;
    totalScore = 0;
    runningScore = keys::runningScore.get();
    bestScore = keys::bestScore.get();
    totalEarnings = keys::money.get();
}

int ScoreManager::getScore() {
    return instance ? instance->totalScore : 0;
}

float ScoreManager::getBestScore() {
    return instance ? static_cast<float>(instance->bestScore) : 0.0f;
}

void ScoreManager::grantPoints(float points) {
    // Without a level manager (small fixtures) rings pay as on level 1.
    const int level = LevelManager::instance ? LevelManager::instance->playingLevelNum : 1;
    // Each product saturates in turn, so a large level or ring value cannot wrap round to a
    // negative score. Level 3, 10.9 points and multiplier 2 give 3 x 10 = 30, then 60.
    const int p = Saturating::mul(Saturating::mul(level, Saturating::toInt(points)), multiplier);
    pointsEarned.raise(p);
    totalScore = Saturating::add(totalScore, p);
}

void ScoreManager::grantBossPoints(float points) {
    const int p = Saturating::toInt(points);
    pointsEarned.raise(p);
    totalScore = Saturating::add(totalScore, p);
}

void ScoreManager::grantBonus(int points) {
    totalBonus += static_cast<float>(points);
    pointsEarned.raise(points);
}

void ScoreManager::multiplierIncrement() {
    if (multiplier < maxMultiplier) multiplier += 1;
}

void ScoreManager::finalizeScore() {
    finalScore = totalScore;
    doubleScore = Saturating::mul(2, totalScore);
    if (totalScore > bestScore) setBestScore(totalScore);
}

void ScoreManager::checkIfBest() {
    if (finalScore > bestScore) setBestScore(finalScore);
}

void ScoreManager::setBestScore(int score) {
    keys::bestScore.set(score);
    // The field takes what the store gives back, so the score reported below is the stored one.
    bestScore = keys::bestScore.get();
    if (LocalGCManager::instance) LocalGCManager::instance->ReportScore(bestScore, LocalGCManager::LEADERBOARD_ID);
}

void ScoreManager::creditEarnings(int creditAmount) {
    totalEarnings = Saturating::add(totalEarnings, creditAmount);
    keys::money.set(totalEarnings);
    moneyChanged.raise(totalEarnings);
}

void ScoreManager::debitEarnings(int debitAmount) {
    // The negative of INT_MIN does not fit in an int, so that one amount is credited as INT_MAX.
    creditEarnings(debitAmount == INT_MIN ? INT_MAX : -debitAmount);
}

void ScoreManager::resetScore() {
    totalScore = 0;
    multiplier = 1;
}

} // namespace spin
