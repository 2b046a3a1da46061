// The hazard gallery (tests/gallery/level01.json) played headless through
// the real scenes and input: the autopilot finishes it past every hazard;
// driven into each deadly hazard the top dies once, and steered past the
// same hazard alone it lives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "player/EnergyLevel.h"
#include "player/MovementController.h"
#include "roster/GameStatistics.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {
// Built from the source folder given at compile time, so the tests find the gallery from whatever
// directory they are started in.
const std::string galleryDir = std::string(SPIN_TEST_SOURCE_DIR) + "/gallery";

// Parses the file afresh on each call, so a caller may change its copy freely. A missing file
// gives empty text, which the parser rejects with an exception.
nlohmann::json gallery() {
    std::ifstream in(galleryDir + "/level01.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

// Opens Level1 of `dir` straight into gameplay with the autopilot driving.
void startRun(GameHarness& game, AutopilotMode mode) {
    keys::home.set(0);
    ASSERT_TRUE(game.loadLevel(1));
    game.step(2);
    ASSERT_TRUE(GlobalValues::gameStarted);
    // The gallery holds no rings: its runs test the hazards, not the energy bar.
    auto* energy = GameObject::findObjectOfType<EnergyLevel>();
    ASSERT_TRUE(energy);
    energy->energyTimer = 1e9f;
    // Installed last, once the run is known to have started, so the chosen mode drives play from
    // the beginning.
    Autopilot::install(mode);
}

// Gives 0 while there is no top, which keeps a condition like "past z 850" false until one exists.
float topZ() {
    return MovementController::instance ? MovementController::instance->transform().position().z : 0;
}

// A level of the gallery's roads and one hazard, moved to stand `at` along the track.
std::string singleHazardLevel(const std::string& name, float at) {
    nlohmann::json doc = gallery();
    nlohmann::json pieces = nlohmann::json::array();
    // The first pass finds the shift and the second applies it. A hazard at z 1700 wanted at 700
    // gets -1000. Should several pieces share the name, they all move by the same shift and keep
    // their spacing.
    float shift = 0;
    for (auto& p : doc["pieces"])
        if (p.value("name", "") == name) shift = at - p["position"][2].get<float>();
    for (auto& p : doc["pieces"]) {
        const std::string prefab = p["prefab"];
        const std::string n = p.value("name", "");
        // The roads and the fellDown pieces stay where the gallery has them, so there is ground
        // under the moved hazard. The hazard is matched by its name, not its prefab.
        if (prefab == "road" || prefab == "roadSet" || prefab == "fellDown" || n == name) {
            if (n == name) p["position"][2] = p["position"][2].get<float>() + shift;
            pieces.push_back(p);
        }
    }
    doc["pieces"] = pieces;
    // For a hazard at 700 this gives 1100, well beyond z 850, where the test stops a run that got
    // past.
    doc["distance"] = static_cast<int>(at) + 400;
    const std::string dir = testing::TempDir() + "/spinrush-gallery-" + name;
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/level01.json") << doc.dump(1);
    return dir;
}
} // namespace

TEST(HazardGallery, EveryPieceLoadsAndTheAutopilotDrivesPastEveryHazard) {
    HarnessOptions options;
    options.levelsDir = galleryDir;
    GameHarness game(options);
    startRun(game, AutopilotMode::Finish);
    EXPECT_EQ(game.log().errorCount(), 0);
    // A game over ends the wait too, so a death is reported at once with its place instead of
    // after the full 90 s.
    const bool done = game.runUntil(
        [] {
            return (MovementController::instance && MovementController::instance->isLevelComplete) ||
                   (GameManager::instance && GameManager::instance->gameOverFlag);
        },
        90);
    ASSERT_TRUE(done) << "stopped at z " << topZ();
    EXPECT_FALSE(GameManager::instance->gameOverFlag) << "died at z " << topZ();
    EXPECT_TRUE(MovementController::instance->isLevelComplete);
    EXPECT_GT(topZ(), 5600);
}

TEST(HazardGallery, DrivenIntoEachDeadlyHazardTheTopDiesOnceAndSteeredPastItLives) {
    const char* deadly[] = {"dropCube",        "movingCylinder", "endlessCylinder", "rollingGuage", "sideRoller",
                            "rotatingCannon",  "customCannon",   "halfTurnCannon",  "hammer",       "forwardHammer",
                            "pendulum",        "paddleWheel",    "rotor",           "horrorTrees",  "slidingDoors",
                            "spawnedObstacle", "turningPanels",  "cardFan"};
    // As a compile-time constant it can be read in the lambda below without being captured.
    constexpr float at = 700;
    for (const char* name : deadly) {
        SCOPED_TRACE(name);
        const std::string dir = singleHazardLevel(name, at);
        // Both modes play the same level: the crash shows that the hazard can kill, the finish
        // that it can be avoided.
        for (AutopilotMode mode : {AutopilotMode::Crash, AutopilotMode::Finish}) {
            HarnessOptions options;
            options.levelsDir = dir;
            GameHarness game(options);
            startRun(game, mode);
            // The result is not used, because the checks below tell passing, dying and getting
            // stuck apart.
            game.runUntil(
                [] { return topZ() > at + 150 || (GameManager::instance && GameManager::instance->gameOverFlag); }, 20);
            if (mode == AutopilotMode::Crash) {
                EXPECT_TRUE(GameManager::instance->gameOverFlag)
                    << "driven in, it passed at x " << MovementController::instance->transform().position().x;
                // Plays on after the death so that a second hit by the same hazard would be
                // counted and show up as 2.
                game.runGameSeconds(2.5f);
                EXPECT_EQ(GameStatistics::Die_X_Times.value(), 1);
            } else {
                EXPECT_FALSE(GameManager::instance->gameOverFlag) << "steered past, it died at z " << topZ();
                // Being alive is not enough: a top stuck in front of the hazard until the time
                // limit would be alive too, so it must also have got past.
                EXPECT_GT(topZ(), at + 150);
            }
        }
    }
}
