// The twelve shipped levels as a player meets them: each one is finished by
// the autopilot and lost by a run that never steers (a level that cannot be
// won, or cannot be lost, fails here); they grow longer, each holds
// opponents and rings, and after the last one the game goes round to Level1
// with the displayed number still counting up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boss/MissedBossDashEffect.h"
#include "content/prefabs/BossPieces.h"
#include "content/prefabs/HazardPieces.h"
#include "content/prefabs/OpponentTop.h"
#include "content/prefabs/TrackPieces.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/LevelFile.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/LevelManager.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "home/UpgradeEffects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/prefs/Prefs.h"
#include "player/EnergyLevel.h"
#include "player/MovementController.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {
std::vector<int> shippedLevels() {
    std::vector<int> out;
    const std::size_t n = levelFiles(defaultLevelsDir()).size();
    for (std::size_t i = 1; i <= n; ++i) out.push_back(static_cast<int>(i));
    return out;
}

float topZ() {
    return MovementController::instance ? MovementController::instance->transform().position().z : -1e9f;
}

bool runOver() {
    return (MovementController::instance && MovementController::instance->isLevelComplete) ||
           (GameManager::instance && GameManager::instance->gameOverFlag);
}

// Opens the level straight into gameplay, as a restart does; with
// `upgraded`, top speed and boost power bought up to their bound.
void startRun(GameHarness& game, int level, bool upgraded = false) {
    keys::home.set(0);
    if (upgraded) {
        keys::topSpeed.currentValue.set(static_cast<int>(UpgradeEffects::maxTopSpeed));
        keys::boostPower.currentValue.set(static_cast<int>(UpgradeEffects::maxBoostPower));
    }
    ASSERT_TRUE(game.loadLevel(level));
    game.step(2);
    ASSERT_TRUE(GlobalValues::gameStarted);
}

class ShippedLevel : public testing::TestWithParam<int> {};

// The autopilot finishes the level and a run that never steers loses it.
void playBothWays(int level, bool upgraded) {
    {
        SCOPED_TRACE("autopilot");
        GameHarness game;
        startRun(game, level, upgraded);
        ASSERT_EQ(MovementController::instance->topSpeed, upgraded ? 300 : 200);
        Autopilot::install(AutopilotMode::Finish);
        ASSERT_TRUE(game.runUntil(runOver, 200)) << "stopped at z " << topZ();
        EXPECT_FALSE(GameManager::instance->gameOverFlag)
            << "died at z " << topZ() << (EnergyLevel::energyTimeOut ? " with the energy bar empty" : "");
        EXPECT_TRUE(MovementController::instance->isLevelComplete);
        EXPECT_EQ(game.log().errorCount(), 0);
    }
    {
        SCOPED_TRACE("never steering");
        GameHarness game;
        startRun(game, level, upgraded);
        ASSERT_TRUE(game.runUntil(runOver, 200)) << "stopped at z " << topZ();
        EXPECT_TRUE(GameManager::instance->gameOverFlag) << "a run straight down the middle finished the level";
        // Lost to something on the track or to the boss left behind, not to an empty energy bar.
        EXPECT_FALSE(EnergyLevel::energyTimeOut);
        EXPECT_TRUE(MovementController::instance->isDead || MissedBossDashEffect::missGameOverFlag);
    }
}
} // namespace

TEST_P(ShippedLevel, TheAutopilotFinishesItAndARunThatNeverSteersLosesIt) {
    playBothWays(GetParam(), false);
}

// The upgrades' bound is where the levels stay fair: a top driving 1.5 times
// as fast with bursts six times as strong still wins with good steering and
// still loses without it.
TEST_P(ShippedLevel, WithTopSpeedAndBoostAtTheirBoundTheAutopilotStillFinishesItAndCarelessnessStillLoses) {
    playBothWays(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, testing::ValuesIn(shippedLevels()),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

TEST(LevelCurve, TwelveLevelsGrowLongerAndEachHoldsOpponentsAndRings) {
    registerTrackPieces();
    registerHazardPieces();
    registerOpponentPieces();
    registerBossPieces();
    const std::vector<std::string> files = levelFiles(defaultLevelsDir());
    ASSERT_EQ(files.size(), 12u);
    int previous = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::string error;
        auto layout = loadLevelFile(file, error);
        ASSERT_TRUE(layout) << error;
        // A boss level ends with its boss; its distance only sets the level bar.
        const bool bossLevel = std::any_of(layout->pieces.begin(), layout->pieces.end(),
                                           [](const PlacedPiece& p) { return p.kind->name == "boss"; });
        if (!bossLevel) {
            EXPECT_GT(layout->distance, previous);
            previous = layout->distance;
        }
        int opponents = 0, rings = 0;
        for (const PlacedPiece& p : layout->pieces) {
            opponents += p.kind->name == "opponent";
            rings += p.kind->name == "ringGroup" || p.kind->name == "scoreCircles";
        }
        EXPECT_GE(opponents, 2);
        EXPECT_GE(rings, 10);
    }
}

TEST(LevelCurve, AfterTheLastLevelTheGameOpensLevel1ShowingThirteen) {
    GameHarness game;
    Settings::current().adsOff = true; // no interstitial card over the next scene
    ASSERT_EQ(game.levelCount(), 12);
    startRun(game, 12);
    EXPECT_EQ(LevelManager::instance->playingLevelNum, 12);
    // Won at once (level 12 is a boss level, won by the boss's fall): the
    // result screen and the loop are the autopilot's.
    GameManager::instance->LevelComplete();
    MovementController::instance->isLevelComplete = true;
    Autopilot::install(AutopilotMode::FinishCollect);
    ASSERT_TRUE(game.runUntil([&] { return game.sceneName() == "Level1" && LevelManager::instance; }, 30))
        << "still in " << game.sceneName();
    game.step(2);
    EXPECT_EQ(keys::loopCount.get(), 1);
    EXPECT_EQ(LevelManager::instance->playingLevelNum, 13);
    EXPECT_EQ(LevelManager::instance->nextLevelNum, 14);
    Autopilot::uninstall();
}

TEST(LevelCurve, DisplayedMultiplesOfSixFallOnLevel6AndLevel12) {
    GameHarness game;
    struct Case {
        int loop, scene, shown;
    };
    for (const Case c :
         {Case{0, 6, 6}, Case{0, 12, 12}, Case{1, 6, 18}, Case{1, 12, 24}, Case{1, 5, 17}, Case{2, 1, 25}}) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + ", loop " + std::to_string(c.loop));
        keys::loopCount.set(c.loop);
        ASSERT_TRUE(game.loadLevel(c.scene));
        game.step(1);
        EXPECT_EQ(LevelManager::instance->playingLevelNum, c.shown);
    }
}
