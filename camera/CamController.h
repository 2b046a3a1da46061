#pragma once
// The camera rig's director: picks how a level opens (straight, or a rotating
// fly-in; after 6 s the follow camera takes over), shakes the rig on
// landings and hits, and shows the effect of an upgrade buy. The rig carries
// the simpler follow (TempFollowScript), this controller and the follow camera
// (CustomSmoothFollow); the camera itself is the rig's child, and the shakes
// move that child, because the follow camera places the rig after the updates.
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace spin {

class GameObject;

enum class TransitionType { straight = 0, rotating = 1 };

class CamController : public Component {
public:
    // The rig's controller, set when created.
    static inline Ref<CamController> instance;

    Ref<GameObject> cam;                                     // the rig itself (set before the first frame)
    TransitionType camTransition = TransitionType::straight; // how the level opens
    Vec3 initialCamPos{0};                                   // rig position at the start of a rotating opening
    Vec3 initialCamRot{0};                                   // rig local Euler angles (degrees) at that start
    Prefab buyEffectTemplate;                                // spawned by finishEffect()
    bool zoomOut = false;                                    // once set, the follow camera eases out (rotating only)

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Small vertical shake when the top lands from a jump pad.
    void shakeCamOnLand();
    // Roll shake of rotZ degrees when the top dashes an opponent.
    void shakeCamOnHitOpp(float rotZ);
    // Strong positional shake; nothing in the game calls it.
    void shakeCamOnHitTrigger();
    // Spawns the buy effect 10 units above the rig for 1.5 s.
    void finishEffect();

    // Shrink the follow camera's distance (to 14) / height (to 0.25) step by step.
    Routine zoomInDistance();
    Routine zoomInHieght();

private:
    Routine straightZoomOut();
    Routine changeCamFollow();
};

} // namespace spin
