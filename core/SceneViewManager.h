#pragma once
// Chooses the view of a level scene when it opens (home or gameplay, from the
// stored keys::home) and switches from home to gameplay when Play is pressed.
#include "core/StoredKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace spin {

class GameObject;
class Transform;

class SceneViewManager : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<SceneViewManager> instance;

    Ref<Transform> dummyInitialPoint; // the top's start point in the home view
    Ref<Transform> bikeStartPoint;    // the top's start point for gameplay
    Ref<GameObject> Manager;          // gameplay-only objects; inactive in the home view
    int showMainScreen = 1;           // 1: this scene opens in the home view (from keys::home)
    bool spinnerStartFlag = false;    // set when gameplay starts from the home view
    Ref<Transform> tempPlayer;        // the player's top (the object carrying LattuCollision)
    Vec3 tempPlayerPos{0};            // the top's last position in the home view
    Vec3 tempBikeStPt{0};             // the gameplay start position actually used

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Home -> gameplay: the home screen's Play button.
    void switchToGameplay();
    // Gameplay -> home in place (no reload); only a button uses it.
    void switchToHome();

    enum class View { Home, Gameplay };
    // The view the scene shows now, announced at start and at every switch.
    static inline Event<View> viewShown;

private:
    Routine pauseHands(float seconds);
    Routine handsFade(float seconds);
    void setHandSpeed(float speed);
    void showHands(bool on);
};

} // namespace spin
