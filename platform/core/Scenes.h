#pragma once
// The build list of scenes (name -> builder) and scene loading. Loads asked
// for during a frame happen at its end: the old scene's objects are
// destroyed (onDisable, onDestroy), the new scene is built, the scene-loaded
// event is raised, and the new components start in the next frame.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace spin {

class GameObject;

using SceneBuilder = std::function<void()>;

class SceneManager {
public:
    // Replaces the build list.
    static void setBuildList(std::vector<std::pair<std::string, SceneBuilder>> scenes);
    static void addScene(std::string name, SceneBuilder builder);
    static int sceneCount();
    // Build index of a name, or -1.
    static int indexOf(std::string_view name);
    static const std::string& nameAt(int index);

    // Queues a load for the end of the frame. An unknown name or index writes
    // one error line, returns false and leaves the current scene running.
    static bool loadScene(std::string_view name);
    static bool loadScene(int index);
    // Loads at once (start-up, tests); same checks, and the systems are told as after a frame's load.
    static bool loadSceneNow(std::string_view name);

    static const std::string& activeSceneName();
    static int activeSceneIndex();
    static bool loadPending();

    // Raised after a scene was built, with its name and build index.
    static Event<const std::string&, int> sceneLoaded;

    // Engine storage that sizes itself to what a scene holds registers here
    // (once); each warm-up runs after every build, before sceneLoaded.
    static void addWarmUp(void (*warmUp)());

    // Frame loop: performs a queued load; true if one happened.
    static bool processPendingLoad();
    static void reset();

private:
    static void performLoad(int index);
};

// Loads a named scene behind a loading screen that shows progress. The screen
// is built by `screenPrefab` (kept across the load) and removed once the new
// scene has run a frame; it reads progress() while it stands.
class LoadingScreenLoader {
public:
    static inline std::function<GameObject*()> screenPrefab;
    static bool load(std::string_view name);
    // 0 when the screen appears, 1 once the scene is built.
    static float progress();
    static bool active();
};

} // namespace spin
