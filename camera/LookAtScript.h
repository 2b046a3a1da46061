#pragma once
// A plate that floats with the top: faces the main camera once the run is on
// and, with turnScaling, grows by the lane the player is in.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace spin {

class Transform;

class LookAtScript : public Component {
public:
    Ref<Transform> mainCamera; // the "MainCamera" object, found before the first frame
    Ref<Transform> Player;     // the top whose x picks the lane
    bool turnScaling = false;  // grow the plate by lane

    void start() override;
    void update() override;

    // The scale the plate eases toward for a player at x, keeping z.
    static Vec3 laneScale(float x, float z);
};

} // namespace spin
