#pragma once
// The missed boss (on the boss root): once the player's top is grounded more
// than 2.5 units ahead of a living boss, the camera rig is hung on a new
// "CameraParent" pivot that swings round to look back, the boss charges
// into the top, the top is flung away every frame and the run is lost.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Statics.h"
#include "platform/math/Math.h"

namespace spin {

class GameObject;
class Rigidbody;
class Transform;

class MissedBossDashEffect : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<MissedBossDashEffect> instance;
    // Raised at a miss; a new boss level starts with it down.
    static inline Static<bool> missGameOverFlag{false};

    bool missedFlag = false;
    Ref<Transform> Player;     // the top carrying LattuCollision
    Ref<Transform> cam;        // the camera rig
    Ref<GameObject> CamParent; // the pivot made at the miss
    Vec3 tempPlayerVelocity{0};
    Quat toRotationTemp = math::identity();
    bool playerNearFlag = false;
    bool playerForceFlag = false;
    bool playerAddRgFlag = false;
    float playerX = 0;

    // How far ahead of the boss the grounded top may get before it is a miss.
    static constexpr float missDistance = 2.5f;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // The miss itself (what update does when it detects one).
    void missBoss();
    // True when, this frame, the top counts as having missed the boss.
    bool isMissed() const;

private:
    Routine cameraSwing();
    Routine charge();
    Routine reverseSwing();
    Rigidbody* playerBody() const;
};

} // namespace spin
