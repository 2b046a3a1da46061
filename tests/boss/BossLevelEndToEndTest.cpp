// The boss level played through the real scenes: the autopilot wins it by
// three dashes, and a run that never steers leaves the boss behind and loses.
// The levels folder holds five plain levels before the boss level, so that
// it is the sixth scene, as in the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "boss/BossFight.h"
#include "boss/MissedBossDashEffect.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/LevelManager.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "platform/prefs/Prefs.h"
#include "player/MovementController.h"
#include "roster/GameStatistics.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"

using namespace spin;
namespace fs = std::filesystem;

namespace {

class BossLevelFolder {
public:
    // `bossFile` from the game's levels, or from tests/boss/levels with `fixture`.
    explicit BossLevelFolder(const std::string& bossFile, bool fixture = false) {
        dir_ = fs::temp_directory_path() / ("spin-boss-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        const fs::path levels = fs::path(SPIN_TEST_SOURCE_DIR) / ".." / "levels";
        for (int i = 1; i <= 5; ++i)
            fs::copy_file(levels / "level01.json", dir_ / ("level0" + std::to_string(i) + ".json"),
                          fs::copy_options::overwrite_existing);
        const fs::path from =
            fixture ? fs::path(SPIN_TEST_SOURCE_DIR) / "boss" / "levels" / bossFile : levels / bossFile;
        fs::copy_file(from, dir_ / "level06.json", fs::copy_options::overwrite_existing);
    }
    ~BossLevelFolder() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string path() const { return dir_.string(); }

private:
    fs::path dir_;
};

HarnessOptions inFolder(const BossLevelFolder& folder) {
    HarnessOptions o;
    o.levelsDir = folder.path();
    return o;
}

void startBossRun(GameHarness& game) {
    keys::home.set(0);
    ASSERT_TRUE(game.loadLevel(6));
    game.step(2);
    ASSERT_TRUE(GlobalValues::gameStarted);
    ASSERT_EQ(LevelManager::instance->playingLevelNum % 6, 0);
    ASSERT_NE(BossFight::instance.get(), nullptr);
}

bool runEnded() {
    GameManager* gm = GameManager::instance.get();
    return gm && (gm->levelCompleteFlag || gm->gameOverFlag);
}

} // namespace

TEST(BossLevelEndToEnd, TheAutopilotBeatsEachBossLevelWithThreeDashes) {
    for (const char* file : {"level06.json", "level12.json"}) {
        BossLevelFolder folder(file);
        GameHarness game(inFolder(folder));
        startBossRun(game);
        Autopilot::install(AutopilotMode::Finish);
        ASSERT_TRUE(game.runUntil(runEnded, 120)) << file;
        EXPECT_FALSE(GameManager::instance->gameOverFlag) << file;
        EXPECT_TRUE(GameManager::instance->levelCompleteFlag) << file;
        EXPECT_EQ(BossFight::instance->count_Die, 0) << file;
        EXPECT_EQ(game.log().count("BossHit "), 3) << file;
        EXPECT_FALSE(MissedBossDashEffect::missGameOverFlag) << file;
        EXPECT_TRUE(BossFight::instance->finishSign->gameObject().activeInHierarchy()) << file;
        Autopilot::uninstall();
    }
}

// The shipped boss levels put hazards before the boss, which a careless run
// meets first; the boss sections alone (the same boss, opponents and rings)
// show the miss.
TEST(BossLevelEndToEnd, ARunThatNeverSteersMissesTheBossAndLosesOnce) {
    for (const char* file : {"boss06.json", "boss12.json"}) {
        BossLevelFolder folder(file, true);
        GameHarness game(inFolder(folder));
        startBossRun(game);
        ASSERT_TRUE(game.runUntil(runEnded, 120)) << file;
        game.runSeconds(3);
        EXPECT_TRUE(GameManager::instance->gameOverFlag) << file;
        EXPECT_FALSE(GameManager::instance->levelCompleteFlag) << file;
        EXPECT_TRUE(MissedBossDashEffect::missGameOverFlag) << file;
        EXPECT_EQ(game.log().count("Missed"), 1) << file;
        EXPECT_EQ(GameStatistics::Die_X_Times.value(), 1) << file;
        EXPECT_NE(GameObject::find("CameraParent"), nullptr) << file;
    }
}
