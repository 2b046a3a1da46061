#pragma once
// The far volume of the opponent chosen for slow motion. On level 1 the
// first grounded frame after the player's top enters it drops the time
// scale to 0.45 until the dash; on levels 1 and 2 it also shows the hit
// badge, which goes away at the dash. It requests the swerve like a far
// volume does. A stored keys::firstOppMissed of 1 arms the same slow motion and
// badge on the later levels, at every far volume until its dash; nothing in
// the game stores 1 there, so only an older save can arm it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Statics.h"
#include "platform/math/Math.h"

namespace spin {

class OpponentMovement;
class Transform;

class TimeScaleTriggerScript : public Component {
public:
    // The most recently created one.
    static inline Ref<TimeScaleTriggerScript> instance;
    // 2 while the slow motion is armed, 1 once spent; 2 whenever one is created.
    static inline Static<float> timeScaleSpeed{2};

    Ref<OpponentMovement> oppMovScript;
    Ref<Transform> HitBadge;      // the hit-badge prompt
    bool FarColliderFlag = false; // the player's top has entered
    bool timeScaleFlag = false;   // this one has spent the slow motion
    bool collideFlag = false;     // a dash was handled less than 0.8 s ago
    Vec3 toScaleHitBadge{0.25f, 0.8f, 1.8f};

    // Time scale of the slow motion (lerp(1, 0.45, 1)).
    static constexpr float slowScale = 0.45f;

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onDestroy() override;

private:
    Routine showBadge();
    Routine clearCollideFlag();
    static bool armedByMiss();
    void endSlowMotionAtDash();
    void hideBadge();
};

} // namespace spin
