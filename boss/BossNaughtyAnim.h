#pragma once
// A track volume (tag "TinyMovement") that makes the boss dart to a portal
// when the boss dash volume passes it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace spin {

class Transform;

class BossNaughtyAnim : public Component {
public:
    Ref<Transform> boss;              // the boss part that darts
    Ref<Transform> targetPos;         // the point it darts to
    Ref<Transform> PortalParticleObj; // hidden 0.2 s after the dart begins
    Ref<Transform> facialObj;
    Vec3 resetFacialPos{0};
    float endTime = 0.5f;
    float lerpSpeed = 3;
    bool movementFlag = false; // nothing sets it
    int objCount = 0;          // active objects in the boss hierarchy (recorded only)

    void start() override { movementFlag = false; }
    void onTriggerEnter(Collider& other) override;
    void ResetFacialExpBoss();

private:
    Routine dart();
    Routine hidePortal();
    int countActive() const;
};

} // namespace spin
