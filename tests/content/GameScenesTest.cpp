// The build list made from the level files, and the selection scene's way back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/GameHarness.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/PlayerSelectionScene.h"
#include "core/SceneViewManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/prefs/Prefs.h"

using namespace spin;

namespace {
namespace fs = std::filesystem;

std::string makeLevels(const std::string& name, int count) {
    const fs::path dir = fs::path(testing::TempDir()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int i = 1; i <= count; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "level%02d.json", i);
        std::ofstream(dir / file) << R"({"distance": 1000, "opening": "straight",
            "pieces": [{"prefab": "road", "position": [0, 0, 0], "length": 3000}]})";
    }
    // Files that are not level files do not become scenes.
    std::ofstream(dir / "notes.json") << "{}";
    std::ofstream(dir / "level03.json.bak") << "{}";
    return dir.string();
}
} // namespace

TEST(GameScenes, BuildListIsFirstSceneSelectionThenOneScenePerLevelFile) {
    const std::string dir = makeLevels("spinrush-levels-three", 3);
    EXPECT_EQ(registerGameScenes(dir), 3);
    ASSERT_EQ(SceneManager::sceneCount(), 5);
    EXPECT_EQ(SceneManager::nameAt(0), "FirstScene");
    EXPECT_EQ(SceneManager::nameAt(1), PLAYER_SELECTION_SCENE);
    EXPECT_EQ(SceneManager::nameAt(2), "Level1");
    EXPECT_EQ(SceneManager::nameAt(4), "Level3");
    EXPECT_EQ(levelFiles(dir).back(), (fs::path(dir) / "level03.json").string());
}

TEST(GameScenes, SelectionBackButtonGoesToTheStoredLevelInItsHomeView) {
    struct Case {
        int stored;
        const char* opens;
    };
    // A stored level that names no scene goes back to the first.
    for (const Case c : {Case{2, "Level2"}, Case{9, "Level1"}}) {
        Engine::reset();
        HarnessOptions options;
        options.levelsDir = makeLevels("spinrush-levels-two", 2);
        GameHarness game(options);
        Prefs::setInt("currentLevel", c.stored);
        Prefs::setInt(SceneViewManager::HOME_KEY, 0);
        ASSERT_TRUE(game.loadScene(PLAYER_SELECTION_SCENE));
        game.step(1);
        ASSERT_TRUE(game.click(selectionButtons::BACK));
        game.step(3); // through the first scene, which opens the stored level
        EXPECT_EQ(game.sceneName(), c.opens) << "stored " << c.stored;
        ASSERT_NE(SceneViewManager::instance.get(), nullptr);
        EXPECT_EQ(SceneViewManager::instance->showMainScreen, 1);
    }
}
