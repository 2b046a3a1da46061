/*
 * Keeps the build list of scenes and swaps scenes in two steps. A request only checks the scene
 * and notes its index; processPendingLoad later takes that index and runs teardown, build,
 * warm-ups and the loaded event in a fixed order. The loading screen goes through the same queue,
 * and its progress and removal advance in those same processPendingLoad calls.
 */
#include "platform/core/Scenes.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"

namespace spin {
namespace {
struct SceneState {
    std::vector<std::pair<std::string, SceneBuilder>> list;
    int active = -1;
    // Index of the queued load, -1 for none. There is one slot, so a second request before the
    // load replaces the first.
    int pending = -1;
    // Stays empty; gives nameAt something lasting to return a reference to when the index is out
    // of range.
    std::string noName;
};
SceneState& scenes() {
    static SceneState s;
    return s;
}

struct LoaderState {
    Ref<GameObject> screen;
    float progress = 0;
    bool active = false;
    // -1 until the awaited scene is built, then counts processPendingLoad calls from 0.
    int framesSinceLoad = -1;
};
LoaderState& loader() {
    static LoaderState s;
    return s;
}
// Engine-level, so kept across reset().
std::vector<void (*)()>& warmUps() {
    static std::vector<void (*)()> list;
    return list;
}
} // namespace

Event<const std::string&, int> SceneManager::sceneLoaded;

void SceneManager::addWarmUp(void (*warmUp)()) {
    auto& list = warmUps();
    // The same function registered twice still runs once per load.
    if (std::find(list.begin(), list.end(), warmUp) == list.end()) list.push_back(warmUp);
}

void SceneManager::setBuildList(std::vector<std::pair<std::string, SceneBuilder>> list) {
    scenes().list = std::move(list);
}

void SceneManager::addScene(std::string name, SceneBuilder builder) {
    scenes().list.emplace_back(std::move(name), std::move(builder));
}

int SceneManager::sceneCount() {
    return static_cast<int>(scenes().list.size());
}

int SceneManager::indexOf(std::string_view name) {
    auto& l = scenes().list;
    // With duplicate names the first entry wins; a later one can be loaded only by index.
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i].first == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::nameAt(int index) {
    auto& s = scenes();
    if (index < 0 || index >= sceneCount()) return s.noName;
    return s.list[static_cast<std::size_t>(index)].first;
}

bool SceneManager::loadScene(std::string_view name) {
    int i = indexOf(name);
    if (i < 0) {
        Log::error("Scene '" + std::string(name) + "' is not in the build list; staying in the current scene");
        return false;
    }
    scenes().pending = i;
    return true;
}

bool SceneManager::loadScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        Log::error("Scene index " + std::to_string(index) + " is not in the build list (" +
                   std::to_string(sceneCount()) + " scenes); staying in the current scene");
        return false;
    }
    scenes().pending = index;
    return true;
}

bool SceneManager::loadSceneNow(std::string_view name) {
    if (!loadScene(name)) return false;
    // The systems hear of it as of a load at a frame's end: a scene loaded at
    // start-up then plays as the same scene loaded later does.
    if (processPendingLoad()) Engine::notifySceneLoaded();
    return true;
}

const std::string& SceneManager::activeSceneName() {
    return nameAt(scenes().active);
}
int SceneManager::activeSceneIndex() {
    return scenes().active;
}
bool SceneManager::loadPending() {
    return scenes().pending >= 0;
}

void SceneManager::performLoad(int index) {
    auto& s = scenes();
    World::destroySceneObjects();
    Engine::betweenScenes(); // the prefs store copies a grown WAL in here, never in a frame of play
    s.active = index;
    Engine::notifySceneBuilding();
    {
        // The inner block ends the construction scope before the warm-ups and listeners run.
        ConstructionScope building;
        s.list[static_cast<std::size_t>(index)].second();
    }
    // Pools and buffers get their room now rather than at first use mid-level.
    RoutineScheduler::warmUp();
    for (auto warmUp : warmUps()) warmUp();
    sceneLoaded.raise(s.list[static_cast<std::size_t>(index)].first, index);
}

bool SceneManager::processPendingLoad() {
    auto& s = scenes();
    auto& l = loader();
    // The load sets the count to 0, the next call makes it 1 and the one after makes it 2, which
    // removes the screen. Counting stands ahead of the load so that the loading call itself is not
    // counted.
    if (l.active && l.framesSinceLoad >= 0 && ++l.framesSinceLoad >= 2) {
        if (l.screen) World::destroy(l.screen.get());
        l.active = false;
        l.framesSinceLoad = -1;
    }
    if (s.pending < 0) return false;
    int index = s.pending;
    // Cleared before the build, so a load requested by the builder or a sceneLoaded listener stays
    // queued for the next call.
    s.pending = -1;
    if (l.active && l.framesSinceLoad < 0) l.progress = 0.5f;
    performLoad(index);
    if (l.active && l.framesSinceLoad < 0) {
        l.progress = 1;
        l.framesSinceLoad = 0;
    }
    return true;
}

void SceneManager::reset() {
    // The build list stays, so scenes can be loaded again without registering them anew.
    auto& s = scenes();
    s.active = -1;
    s.pending = -1;
    sceneLoaded.clear();
    loader() = LoaderState{};
}

bool LoadingScreenLoader::load(std::string_view name) {
    if (!SceneManager::loadScene(name)) return false;
    auto& l = loader();
    l.active = true;
    l.progress = 0;
    // Restarts the count, so a screen still standing from an earlier load is reused and stays
    // until this scene is built.
    l.framesSinceLoad = -1;
    if (screenPrefab && !l.screen) {
        ConstructionScope building;
        GameObject* screen = screenPrefab();
        if (screen) {
            World::keepOnLoad(screen);
            l.screen = screen;
        }
    }
    return true;
}

float LoadingScreenLoader::progress() {
    return loader().progress;
}
bool LoadingScreenLoader::active() {
    return loader().active;
}

} // namespace spin
