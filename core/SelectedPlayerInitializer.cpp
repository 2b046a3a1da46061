/*
 * Creates the selected top in awake() and copies this object's scene references into the
 * components found on it. start() then hands the top to the position manager and schedules this
 * object's own destruction, since the wiring is needed only once. The buttons' methods work apart
 * from that path: one reloads the scene and the other refreshes the selected indices.
 */
#include "core/SelectedPlayerInitializer.h"

#include <string>

#include "core/AutomatedBikeMovementScript.h"
#include "core/GlobalValues.h"
#include "opponents/CheckPositionManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "player/LattuCollision.h"
#include "player/MovementController.h"
#include "roster/PlayerPresfManager.h"
#include "track/SartingRoadsLooper.h"

namespace spin {

void SelectedPlayerInitializer::awake() {
    instance = this;
    const int index = PlayerPresfManager::SelectedPlayerIndex(static_cast<int>(playerTemplates.size()));
    // This check has to come before the lookup below, because an empty list has no valid index.
    if (playerTemplates.empty()) {
        Log::error("SelectedPlayerInitializer: no player templates");
        return;
    }
    GameObject* top = instantiate(playerTemplates[static_cast<std::size_t>(index)], Vec3(0, 1, 0), math::identity());
    player = top;
    if (!top) return;
    // Each component is optional: a top without one of them simply misses that part of the wiring.
    if (auto* looper = top->getComponentInChildren<SartingRoadsLooper>(true)) looper->startingRoads = startingRoads;
    if (auto* bike = top->getComponentInChildren<AutomatedBikeMovementScript>(true)) bike->helpHand = helpHand;
    if (auto* mc = top->getComponentInChildren<MovementController>(true)) {
        mc->tempRoad = tempRoad;
        mc->startPoint = startPoint;
        mc->touchpad = touchpad;
    }
    if (auto* lc = top->getComponentInChildren<LattuCollision>(true)) {
        lc->mainCamera = mainCamera;
        lc->winEffect = winEffect;
    }
}

void SelectedPlayerInitializer::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void SelectedPlayerInitializer::start() {
    // player was set in awake(), so it is ready here unless there were no templates or the
    // creation gave null.
    if (CheckPositionManager* pos = CheckPositionManager::instance.get())
        if (player) pos->player = &player->transform();
    // The delay of 2 keeps instance usable for a short while after the scene opens; onDestroy()
    // then clears it.
    destroy(&gameObject(), 2.0f);
}

void SelectedPlayerInitializer::Restart() {
    Log::info(std::string("gs ") + (GlobalValues::gameStarted ? "True" : "False"));
    // During a run the button only writes the log line. Otherwise the active scene is loaded again
    // by its index.
    if (!GlobalValues::gameStarted) SceneManager::loadScene(SceneManager::activeSceneIndex());
}

void SelectedPlayerInitializer::ChangePlayerLook() {
    selectedPlayer = PlayerPresfManager::SelectedPlayerIndex(static_cast<int>(playerTemplates.size()));
    // Both indices come from the same selection, so they are equal after this call.
    selectedBike = selectedPlayer;
    Log::info("selectedBike " + std::to_string(selectedBike));
}

} // namespace spin
