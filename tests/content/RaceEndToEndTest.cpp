// Level 1 played through the real scenes with opponents on the track: the
// autopilot dashes them all, and the energy bar can end a run on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "opponents/CheckPositionManager.h"
#include "opponents/OpponentMovement.h"
#include "opponents/PlayerFacialExpressions.h"
#include "opponents/RankPalletsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "player/EnergyLevel.h"
#include "player/MovementController.h"
#include "roster/GameStatistics.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"
#include "ui/UIManager.h"

using namespace spin;

namespace {
// Needs a live GameHarness and sets keys::home before the level loads, so the scene already finds
// 0 when it starts. A failed ASSERT in here leaves only this helper, not the test that called it.
void startRun(GameHarness& game) {
    keys::home.set(0);
    ASSERT_TRUE(game.loadLevel(1));
    game.step(2);
    ASSERT_TRUE(GlobalValues::gameStarted);
}
} // namespace

TEST(RaceEndToEnd, TheAutopilotDashesEveryOpponentOfLevelOneAndEndsFirst) {
    GameHarness game;
    keys::playerName.set("Tester");
    startRun(game);
    std::vector<OpponentMovement*> opponents = GameObject::findObjectsOfType<OpponentMovement>();
    ASSERT_EQ(opponents.size(), 4u);
    // Places change as the player passes, so the starting ones are kept here, keyed by opponent,
    // for the comparison after the finish.
    std::map<OpponentMovement*, int> startPositions;
    for (OpponentMovement* m : opponents) startPositions[m] = m->oppAssignedSno;
    Autopilot::install(AutopilotMode::Finish);
    ASSERT_TRUE(game.runUntil(
        [] { return MovementController::instance && MovementController::instance->isLevelComplete; }, 120))
        << "the top stopped at z " << MovementController::instance->transform().position().z;
    EXPECT_FALSE(GameManager::instance->gameOverFlag);
    // By the finish the time scale is back at 1, so the slowdown can only be checked through the
    // line it left in the log.
    EXPECT_TRUE(game.log().contains("A_timeScaleSpeed : 1")) << "the first opponent slowed time";
    EXPECT_FLOAT_EQ(Time::timeScale, 1);

    // The running statistic and the stored preference are checked separately; both must count one
    // hit for each of the four opponents.
    EXPECT_EQ(GameStatistics::Hit_Opponents_X_Times.value(), 4);
    EXPECT_EQ(Prefs::getInt(keys::hitOpponentsXTimes, 0), 4);
    EXPECT_EQ(CheckPositionManager::playerRank, 1);
    EXPECT_EQ(PlayerFacialExpressions::instance->playerPosText->text, "1st. ");
    // Each opponent dropped the one place the player took from it.
    for (OpponentMovement* m : opponents) EXPECT_EQ(m->oppAssignedSno, startPositions[m] + 1) << m->oppAssignedName;

    game.runSeconds(1);
    RankPalletsManager* board = RankPalletsManager::instance.get();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->nameLabels[0]->text, "Tester");
    // Slot k holds the name expected at place k + 1. An opponent that started first is now second,
    // so it goes to 2 - 1 = slot 1. Slot 0 stays empty because the player holds that place, which
    // is why the loop below starts at 1.
    std::vector<std::string> expected(5);
    for (OpponentMovement* m : opponents)
        expected[static_cast<std::size_t>(m->oppAssignedSno - 1)] = m->oppAssignedName;
    for (int k = 1; k < 5; ++k)
        EXPECT_EQ(board->nameLabels[static_cast<std::size_t>(k)]->text, expected[static_cast<std::size_t>(k)]) << k;
}

TEST(RaceEndToEnd, AnEmptyEnergyBarEndsTheRunWithTheLongerGameOverDelay) {
    GameHarness game;
    startRun(game);
    game.runSeconds(1);
    EnergyLevel* energy = GameObject::findObjectOfType<EnergyLevel>();
    ASSERT_NE(energy, nullptr);
    // Leaves the bar almost empty, so the single step below uses up the rest without playing a
    // whole run.
    energy->scaleTimerX = 0.05f;
    game.step();
    ASSERT_TRUE(EnergyLevel::energyTimeOut);
    ASSERT_TRUE(GameManager::instance->gameOverFlag);
    // The two waits bracket the delay: the screen must still be down after 3.8 game seconds and up
    // by 3.8 + 0.4 = 4.2.
    game.runGameSeconds(3.8f);
    EXPECT_FALSE(UIManager::instance->gameOverScreen->activeInHierarchy());
    game.runGameSeconds(0.4f);
    EXPECT_TRUE(UIManager::instance->gameOverScreen->activeInHierarchy());
}
