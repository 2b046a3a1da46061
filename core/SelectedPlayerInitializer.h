#pragma once
// When a level scene opens, builds the top the player chose and wires it to
// the scene objects it needs (start point, steering pad, camera target ...).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

namespace spin {

class GameObject;
class Transform;
class Touchpad;

class SelectedPlayerInitializer : public Component {
public:
    static inline Ref<SelectedPlayerInitializer> instance;
    // Set by the restart button, cleared by the top's controller when the reloaded scene starts.
    static inline Static<bool> restartFlag{false};

    std::vector<Prefab> playerTemplates;       // one per top, in roster order
    Ref<Transform> startPoint;                 // handed to the top's MovementController
    Ref<Transform> tempRoad;                   // handed to the top's MovementController
    Ref<Touchpad> touchpad;                    // handed to the top's MovementController
    std::vector<Ref<Transform>> startingRoads; // handed to the top's road looper
    Ref<Transform> helpHand;                   // the tutorial hand, for the self-steering
    Ref<Transform> mainCamera;                 // handed to the top's LattuCollision
    Ref<Transform> winEffect;                  // handed to the top's LattuCollision
    Ref<GameObject> player;                    // the created top
    int selectedPlayer = 0;                    // index of the selected top
    int selectedBike = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // A button's restart: reloads this scene, unless a run is under way.
    void Restart();
    // Re-reads the selected top; bound to a button.
    void ChangePlayerLook();
};

} // namespace spin
