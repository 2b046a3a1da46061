#pragma once
// The home view's self-steering: the top weaves between x = -12 and 12 while
// the tutorial hand slides the same way.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace spin {

class Rigidbody;
class Transform;

class AutomatedBikeMovementScript : public Component {
public:
    static inline Ref<AutomatedBikeMovementScript> instance;

    Ref<Rigidbody> playerRig; // the top's rigid body
    bool leftAllowed = true;
    bool rightAllowed = true;
    Ref<Transform> helpHand; // the tutorial hand
    bool move = false;       // set 3 s after start
    float negX_Velocity = -20;
    float posX_Velocity = 20;
    float negX_end = -200; // hand local x at the left end
    float posX_end = 200;  // hand local x at the right end

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    Routine allowLeftAgain();
    Routine startMoving();
    void steer(float velocityX, float handX);
};

} // namespace spin
