// The shipped level files: they load through the checked format, and a player
// who steers round what the track shows reaches the end of each level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/prefabs/BossPieces.h"
#include "content/prefabs/HazardPieces.h"
#include "content/prefabs/OpponentTop.h"
#include "content/prefabs/TrackPieces.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/LevelFile.h"
#include "content/scenes/LevelScene.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "player/MovementController.h"
#include "player/Touchpad.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {
struct Waypoint {
    float z, x;
};

// The lane a player takes at z: straight lines between the waypoints.
float laneAt(const std::vector<Waypoint>& plan, float z) {
    if (z <= plan.front().z) return plan.front().x;
    for (std::size_t i = 1; i < plan.size(); ++i)
        if (z <= plan[i].z) {
            const Waypoint& a = plan[i - 1];
            const Waypoint& b = plan[i];
            return a.x + (b.x - a.x) * (z - a.z) / (b.z - a.z);
        }
    return plan.back().x;
}

// Plays the level straight into gameplay, steering with the finger toward the
// plan's lane every frame. Returns the top's z where the run ended.
float playLevel(GameHarness& game, int level, const std::vector<Waypoint>& plan) {
    keys::home.set(0);
    if (!game.loadLevel(level)) return -1e9f;
    game.step(2);
    float fingerOffset = 0;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        MovementController* mc = MovementController::instance.get();
        if (!mc || mc->isDead || mc->isLevelComplete || GameManager::instance->gameOverFlag) break;
        const Vec3 p = mc->transform().position();
        const float speed = mc->touchpad ? mc->touchpad->speed : 1.0f;
        const float wanted = math::clamp((laneAt(plan, p.z) - p.x) * 6.0f, -70.0f, 70.0f) / speed;
        if (std::abs(fingerOffset + wanted) > 200) { // keep the finger on the pad
            game.liftFinger();
            fingerOffset = 0;
        } else {
            game.moveFinger(wanted);
            fingerOffset += wanted;
        }
        game.step();
    }
    game.liftFinger();
    return MovementController::instance ? MovementController::instance->transform().position().z : -1e9f;
}
} // namespace

TEST(Levels, EveryShippedLevelLoadsWithItsPiecesAndRoadUnderTheRun) {
    registerTrackPieces();
    registerHazardPieces();
    registerOpponentPieces();
    registerBossPieces();
    const std::vector<std::string> files = levelFiles(defaultLevelsDir());
    ASSERT_GE(files.size(), 2u);
    for (const std::string& file : files) {
        std::string error;
        auto layout = loadLevelFile(file, error);
        ASSERT_TRUE(layout) << error;
        EXPECT_GE(layout->distance, 2000) << file;
        // Road from the start point (z = -250) past the end, except gaps that a
        // full-width jump pad carries the top over.
        std::vector<std::pair<float, float>> road;
        std::vector<float> launches;
        for (const PlacedPiece& p : layout->pieces) {
            const float half = p.kind->name == "road"          ? p.args.number("length") / 2
                               : p.kind->name == "fallingDown" ? p.args.number("length") / 2
                                                               : -1;
            if (half > 0) road.emplace_back(p.position.z - half, p.position.z + half);
            if (p.kind->name == "jumpPad" && p.args.number("width") >= roadWidth) launches.push_back(p.position.z);
        }
        std::sort(road.begin(), road.end());
        float covered = -300;
        for (auto [from, to] : road) {
            if (from > covered + 0.01f) {
                const bool jumped = std::any_of(launches.begin(), launches.end(),
                                                [&](float z) { return z < covered && from - z < 130; });
                EXPECT_TRUE(jumped) << file << ": a gap from z " << covered << " to " << from
                                    << " with no jump over it";
            }
            covered = std::max(covered, to);
        }
        EXPECT_GT(covered, -250 + layout->distance + 100) << file;
    }
}

TEST(Levels, APlayerSteeringRoundTheHazardsFinishesBothLevels) {
    GameHarness game;
    // Level 1 keeps its centre lane clear but for one block late in the level.
    EXPECT_NEAR(playLevel(game, 1, {{-300, 0}, {1790, 0}, {1830, 8}, {1890, 8}, {1930, 0}}), -250 + 3000, 5);
    EXPECT_TRUE(MovementController::instance->isLevelComplete);
    EXPECT_FALSE(GameManager::instance->gameOverFlag);
    // Level 2 asks for lane changes round blocks, a falling block and the opening road.
    const std::vector<Waypoint> plan = {{-300, 0},  {240, 0},   {290, -9},   {420, -9},   {450, 8},  {540, 8},
                                        {580, 0},   {1180, 0},  {1215, -10}, {1290, -10}, {1340, 0}, {1900, 0},
                                        {1940, 7},  {2170, 7},  {2235, -7},  {2300, -7},  {2345, 6}, {2420, 6},
                                        {2480, -7}, {2600, -7}, {2800, -10}, {2880, -10}, {2930, 0}, {3180, 0},
                                        {3215, 6},  {3300, 6},  {3345, -6},  {3440, -6},  {3470, 0}};
    EXPECT_NEAR(playLevel(game, 2, plan), -250 + 3800, 5);
    EXPECT_TRUE(MovementController::instance->isLevelComplete);
    EXPECT_FALSE(GameManager::instance->gameOverFlag);
    GameObject* block = game.find("FallingBlock");
    ASSERT_NE(block, nullptr);
    EXPECT_LT(block->transform().position().y, 8) << "the hanging block dropped onto the road";
}

TEST(Levels, SecondLevelPunishesTheWrongLane) {
    // Straight down the middle meets the first centre block of level 2.
    GameHarness game;
    const float end = playLevel(game, 2, {{-300, 0}});
    EXPECT_LT(end, 400);
    EXPECT_TRUE(MovementController::instance->isDead);
    EXPECT_TRUE(GameManager::instance->gameOverFlag);
}

// Nothing on the track looks like a stand-in: no plain pale or white surface
// that neither glows nor carries a picture or colours of its own (the game's
// surfaces are deep colours lit by neon, glowing marks, or pictures). Checked on the third level's whole track and on every prop of
// every level.
TEST(Levels, TheTrackAndEveryPropUseTheGamesMaterials) {
    // Pale and matte, with neither a picture nor colours of its own on the mesh.
    auto placeholder = [](const Material& m, const Mesh* mesh) {
        if (m.texture || (mesh && !mesh->colors.empty())) return false;
        const float lowest = std::min({m.color.r, m.color.g, m.color.b});
        return lowest > 0.5f && m.glowColor.a <= 0.05f;
    };
    GameHarness game;
    for (int level = 1; level <= game.levelCount(); ++level) {
        ASSERT_TRUE(game.loadLevel(level));
        GameObject* manager = lastLevelScene().manager.get();
        ASSERT_TRUE(manager);
        int checked = 0;
        manager->visit(true, [&](GameObject& g) {
            bool prop = false;
            for (Transform* t = &g.transform(); t && !prop; t = t->parent())
                prop = t->gameObject().name == "Prop" || t->gameObject().name == "HeavyProp";
            if (level != 3 && !prop) return true;
            for (MeshRenderer* r : g.getComponents<MeshRenderer>()) {
                const MaterialHandle& m = r->sharedMaterial();
                if (!m) continue;
                ++checked;
                EXPECT_FALSE(placeholder(*m, r->mesh.get()))
                    << "level " << level << ": " << g.name << " (" << m->name << ")";
            }
            return true;
        });
        if (level == 3) {
            EXPECT_GT(checked, 100) << "the third level's track was looked at";
        }
    }
}
