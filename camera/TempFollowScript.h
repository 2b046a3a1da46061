#pragma once
// A damped follow behind a target: eases heading and height, stands
// `distance` behind and looks at the target. The camera rig uses it as its
// simpler follow during the rotating opening (CamController writes distance and height).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Transform;

class TempFollowScript : public Component {
public:
    Ref<Transform> target;
    float distance = 10;
    float height = 5;
    float rotationDamping = 3;
    float heightDamping = 2;

    void lateUpdate() override;
};

} // namespace spin
