#pragma once
// On a "CameraShake" volume: the player's top first entering it sways the
// camera along its local x axis and nods it, left and right, in pairs that
// narrow until they die out.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace spin {

class GameObject;

class CamShakeEffect : public Component {
public:
    Ref<GameObject> cam; // the camera (the main camera when left empty)
    float time = 0.4f;   // first amplitude
    bool shakeFlag = false;
    bool LerpFlag = false;
    bool shakeAnimAchieved = false;
    int camMovingVelocity = 0; // left-right pairs done
    float LeftRotateAngle = 0;
    float RightRotateAngle = 0;

    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    // The left and right steps, pair after pair, until the swing has closed.
    Routine shake();
    // One 0.2 s half swing towards `angle` (the whole of it, or only its first frame).
    Routine sway(float angle, bool firstFrameOnly);
};

} // namespace spin
