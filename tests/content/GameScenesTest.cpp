// The build list made from the level files, and the selection scene's way back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/scenes/GameScenes.h"
#include "content/scenes/PlayerSelectionScene.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/prefs/Prefs.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {
namespace fs = std::filesystem;

// Writes level01.json, level02.json and so on up to count, plus two decoys, and returns the
// folder. The numbers are padded to two digits.
std::string makeLevels(const std::string& name, int count) {
    const fs::path dir = fs::path(testing::TempDir()) / name;
    // The temporary folder outlives a test run, so level files left by an earlier one are cleared
    // first. They would otherwise join the list.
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
    // With a count of 2, this name would add a third level if the match looked only at the start
    // of the file name.
    std::ofstream(dir / "level03.json.bak") << "{}";
    return dir.string();
}
} // namespace

TEST(GameScenes, BuildListIsFirstSceneSelectionThenOneScenePerLevelFile) {
    const std::string dir = makeLevels("spinrush-levels-three", 3);
    EXPECT_EQ(registerGameScenes(dir), 3);
    // Three levels plus the first scene and the selection make five. Level N therefore sits at
    // index N + 1, as with Level1 at 2 and Level3 at 4.
    ASSERT_EQ(SceneManager::sceneCount(), 5);
    EXPECT_EQ(SceneManager::nameAt(0), "FirstScene");
    EXPECT_EQ(SceneManager::nameAt(1), PLAYER_SELECTION_SCENE);
    EXPECT_EQ(SceneManager::nameAt(2), "Level1");
    EXPECT_EQ(SceneManager::nameAt(4), "Level3");
    // The list holds full paths, not bare file names.
    EXPECT_EQ(levelFiles(dir).back(), (fs::path(dir) / "level03.json").string());
}

TEST(GameScenes, SelectionBackButtonGoesToTheStoredLevelInItsHomeView) {
    struct Case {
        int stored;
        const char* opens;
    };
    // A stored level that names no scene goes back to the first.
    for (const Case c : {Case{2, "Level2"}, Case{9, "Level1"}}) {
        // Both cases run in one test, so the engine is reset to keep the scenes of the first out
        // of the second.
        Engine::reset();
        HarnessOptions options;
        options.levelsDir = makeLevels("spinrush-levels-two", 2);
        GameHarness game(options);
        keys::currentLevel.set(c.stored);
        // Stored as 0 so that the home view found at the end must come from the back button's path
        // and not from a value left over.
        keys::home.set(0);
        ASSERT_TRUE(game.loadScene(PLAYER_SELECTION_SCENE));
        game.step(1);
        ASSERT_TRUE(game.click(selectionButtons::BACK));
        game.step(3); // through the first scene, which opens the stored level
        EXPECT_EQ(game.sceneName(), c.opens) << "stored " << c.stored;
        ASSERT_NE(SceneViewManager::instance.get(), nullptr);
        EXPECT_EQ(SceneViewManager::instance->showMainScreen, 1);
    }
}

namespace {
// A levels folder holding exactly the named files, each a small valid level.
fs::path levelsWith(const std::string& name, std::initializer_list<const char*> files) {
    const fs::path dir = fs::path(testing::TempDir()) / name;
    // Emptied first, because the tests below count on the folder holding nothing but the named
    // files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* f : files) std::ofstream(dir / f) << R"({"distance": 1000, "pieces": []})";
    return dir;
}
} // namespace

// Sorted as text, level10 would come before level2, so the first case proves the order goes by
// number. A gap drops what follows: with 1, 2 and 4, only 1 and 2 stay. A duplicate does the same:
// level01 is kept, while level1 and the level2 after it are dropped. A level 0 is reported and
// skipped, and the list goes on from 1.
TEST(GameScenes, LevelFilesGoInNumberOrderAndAGapOrDuplicateEndsTheList) {
    struct Case {
        std::initializer_list<const char*> files;
        std::vector<const char*> expected;
        const char* logged; // the error line expected, or nullptr for none
    } cases[] = {
        {{"level1.json", "level2.json", "level10.json", "level3.json", "level4.json", "level5.json", "level6.json",
          "level7.json", "level8.json", "level9.json"},
         {"level1.json", "level2.json", "level3.json", "level4.json", "level5.json", "level6.json", "level7.json",
          "level8.json", "level9.json", "level10.json"},
         nullptr},
        {{"level01.json", "level02.json", "level04.json"}, {"level01.json", "level02.json"}, "level 3 is missing"},
        {{"level01.json", "level1.json", "level2.json"}, {"level01.json"}, "a second file for level 1"},
        {{"level0.json", "level1.json"}, {"level1.json"}, "level numbers start at 1"},
    };
    // Gives each case a folder of its own, numbered from 0.
    int n = 0;
    for (const Case& c : cases) {
        const fs::path dir = levelsWith("spinrush-levels-order-" + std::to_string(n++), c.files);
        LogCapture log;
        // Quiet only around the call. The capture still receives the lines, which is why they can
        // be counted afterwards.
        Log::setQuiet(true);
        const std::vector<std::string> got = levelFiles(dir.string());
        Log::setQuiet(false);
        std::vector<std::string> want;
        for (const char* f : c.expected) want.push_back((dir / f).string());
        EXPECT_EQ(got, want);
        if (c.logged)
            EXPECT_EQ(log.count(c.logged), 1) << c.logged;
        else
            EXPECT_EQ(log.errorCount(), 0);
    }
}

// A folder or a FIFO named like a level is no level: one line each, and the
// levels before it still load (a FIFO is never opened, which would block).
TEST(GameScenes, AFolderOrFifoNamedLikeALevelIsReportedInOneLine) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*make)(const fs::path&);
    } cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two real levels come first, so the odd entry takes the place of level 3 and a result of
        // two shows that the list stopped there without losing the others.
        const fs::path dir = levelsWith("spinrush-levels-odd-" + std::to_string(n++), {"level1.json", "level2.json"});
        c.make(dir / "level3.json");
        LogCapture log;
        Log::setQuiet(true);
        const std::vector<std::string> got = levelFiles(dir.string());
        Log::setQuiet(false);
        EXPECT_EQ(got.size(), 2u);
        // Asserted and not just expected, since the checks below read the first line and need it
        // to exist. The line must name both the entry and what kind of thing it is.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find("level3.json"), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.what), std::string::npos) << log.lines()[0].text;
    }
}

TEST(GameScenes, AnEntryThatCannotBeCheckedIsSkippedWithOneLine) {
    const fs::path dir = levelsWith("spinrush-levels-loop", {"level1.json", "level2.json"});
    // The target is relative and so resolves inside the same folder, back to the link. Asking for
    // the file's type then fails with an error, unlike a link to a missing file, which simply does
    // not exist.
    fs::create_symlink("level3.json", dir / "level3.json"); // points at itself
    LogCapture log;
    Log::setQuiet(true);
    // Declared outside the macro, which wraps its statement in a block of its own, so the result
    // can still be checked below.
    std::vector<std::string> got;
    // The filesystem calls that take no error code throw on such a link, and an exception here
    // would cost the player every level, not just this one.
    EXPECT_NO_THROW(got = levelFiles(dir.string()));
    Log::setQuiet(false);
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(log.count("levels: skipping"), 1);
}
