#pragma once
// Assembly of a level scene: the shared scaffolding (managers, camera rig,
// start points, hands, starting roads, lighting and sky), the interface, the
// player's top and the pieces of the level's layout file.
#include <string>

#include "platform/core/Ref.h"

namespace spin {

class GameObject;
class Transform;
struct LevelLayout;

// What a level scene was built with; tests read it.
struct LevelSceneParts {
    Ref<GameObject> managers;     // GlobalValues, GameManager, LevelManager ... and SceneViewManager
    Ref<GameObject> cameraRig;    // TempFollowScript (the simpler follow), CamController, CustomSmoothFollow
    Ref<GameObject> mainCamera;   // the camera, tagged "MainCamera"
    Ref<GameObject> followTarget; // tagged "followTarget"
    Ref<GameObject> manager;      // the "Manager" group of gameplay-only objects
    Ref<GameObject> interface;    // the canvases
    Ref<GameObject> player;       // the created top
    bool layoutLoaded = false;    // false when the level file failed to load
};

// Builds a whole level scene from a level file; a file that fails to load logs
// its one line and the scene shows a message instead of the level.
LevelSceneParts buildLevelScene(const std::string& levelFile);
// Builds a level scene from an already checked layout.
LevelSceneParts buildLevelScene(const LevelLayout& layout);
// The scene shown when a level file cannot be loaded: the message and a way home.
void buildBrokenLevelScene(const std::string& message);

// The most recently built level scene's parts.
const LevelSceneParts& lastLevelScene();

} // namespace spin
