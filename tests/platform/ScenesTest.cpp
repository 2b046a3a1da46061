/*
 * Runs the scene manager and loading screen through real engine frames and checks when a requested
 * load takes effect. The builders put a Marker into the scene they build, and it writes its
 * lifecycle calls to the shared events list, where the sceneLoaded handler adds its own line. That
 * makes the order of teardown, building and notification one comparable sequence. The list is
 * global, so SetUp empties it before a test body runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"

using namespace spin;

namespace {
std::vector<std::string> events;

class Marker : public Component {
public:
    std::string scene;
    void awake() override { events.push_back(scene + ".awake"); }
    void start() override { events.push_back(scene + ".start"); }
    void onDisable() override { events.push_back(scene + ".onDisable"); }
    void onDestroy() override { events.push_back(scene + ".onDestroy"); }
};

SceneBuilder sceneWithMarker(const std::string& name) {
    // Captures name by copy: the builder runs after this function has returned, when the reference
    // may be dead.
    return [name] {
        auto* g = GameObject::create(name + "-root");
        // The label is set after addComponent returns, yet "Level1.awake" is expected with it, so
        // awake must run later than this assignment during a load.
        g->addComponent<Marker>()->scene = name;
    };
}

class ScenesTest : public testing::Test {
protected:
    void SetUp() override {
        events.clear();
        SceneManager::setBuildList({{"First", sceneWithMarker("First")},
                                    {"Select", sceneWithMarker("Select")},
                                    {"Level1", sceneWithMarker("Level1")}});
        loaded = SceneManager::sceneLoaded.subscribe([](const std::string& name, int index) {
            events.push_back("loaded " + name + " " + std::to_string(index));
        });
    }
    Subscription loaded;
};
} // namespace

TEST_F(ScenesTest, LoadHappensAtTheEndOfTheFrameInOrder) {
    ASSERT_TRUE(SceneManager::loadSceneNow("First"));
    Engine::runFrames(1);
    // Drops what loading First recorded, leaving only the swap to compare.
    events.clear();
    EXPECT_TRUE(SceneManager::loadScene("Level1"));
    EXPECT_EQ(SceneManager::activeSceneName(), "First") << "nothing changes before the frame ends";
    Engine::runFrames(1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"First.onDisable", "First.onDestroy", "Level1.awake", "loaded Level1 2"}));
    EXPECT_EQ(SceneManager::activeSceneName(), "Level1");
    EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
    // start comes one frame after awake, hence the extra frame.
    Engine::runFrames(1);
    EXPECT_EQ(events.back(), "Level1.start");
    EXPECT_EQ(SceneManager::sceneCount(), 3);
}

TEST_F(ScenesTest, KeptObjectsSurviveLoads) {
    SceneManager::loadSceneNow("First");
    auto* keeper = GameObject::create("keeper");
    auto* child = GameObject::create("child", &keeper->transform());
    keepOnLoad(child); // keeping a child keeps its root
    Ref<GameObject> k = keeper;
    Ref<GameObject> sceneRoot = GameObject::find("First-root");
    // Index 1 is "Select" in the build list.
    SceneManager::loadScene(1);
    Engine::runFrames(1);
    EXPECT_TRUE(k);
    EXPECT_FALSE(sceneRoot);
    EXPECT_NE(GameObject::find("Select-root"), nullptr);
}

TEST_F(ScenesTest, UnknownScenesAreRefusedCleanly) {
    SceneManager::loadSceneNow("First");
    LogCapture log;
    // Quiet mode does not stop LogCapture from counting: three errors are expected below.
    Log::setQuiet(true);
    EXPECT_FALSE(SceneManager::loadScene("Level99"));
    // Three scenes are listed, so valid indices run from 0 to 2.
    EXPECT_FALSE(SceneManager::loadScene(7));
    EXPECT_FALSE(SceneManager::loadScene(-1));
    Log::setQuiet(false);
    // A refused request that was queued anyway would take effect within these frames.
    Engine::runFrames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "First");
    EXPECT_EQ(log.errorCount(), 3);
    EXPECT_TRUE(log.contains("Level99"));
    EXPECT_NE(GameObject::find("First-root"), nullptr);
}

TEST_F(ScenesTest, LoadingScreenShowsProgressAndGoes) {
    SceneManager::loadSceneNow("First");
    LoadingScreenLoader::screenPrefab = [] { return GameObject::create("LoadingScreen"); };
    ASSERT_TRUE(LoadingScreenLoader::load("Level1"));
    EXPECT_TRUE(LoadingScreenLoader::active());
    EXPECT_FLOAT_EQ(LoadingScreenLoader::progress(), 0);
    Ref<GameObject> screen = GameObject::find("LoadingScreen");
    ASSERT_TRUE(screen);
    Engine::runFrames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Level1");
    EXPECT_FLOAT_EQ(LoadingScreenLoader::progress(), 1);
    EXPECT_TRUE(screen) << "the screen survives the load";
    Engine::runFrames(3);
    EXPECT_FALSE(screen);
    EXPECT_FALSE(LoadingScreenLoader::active());
    // The prefab is static and would otherwise outlive this test.
    LoadingScreenLoader::screenPrefab = nullptr;
}
