/*
 * Loads scene 0 and counts presses in a static starting at 5.
 */
#include "promo/ChangeScene.h"

#include "platform/core/Scenes.h"

namespace spin {

void ChangeScene::nextScene() {
    SceneManager::loadScene(0);
    sceneNumber = sceneNumber + 1;
}

} // namespace spin
