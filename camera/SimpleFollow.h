#pragma once
// The simpler follow behaviour of the camera rig, used during the rotating
// opening: keeps `distance` behind and `height` above the target, easing
// height and heading.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Transform;

class SimpleFollow : public Component {
public:
    Ref<Transform> target;       // what to follow; the "followTarget" object when empty at start
    float distance = 10;         // how far behind the target
    float height = 5;            // how far above the target
    float rotationDamping = 3;   // rate of the heading ease
    float heightDamping = 2;     // rate of the height ease

    void start() override;
    void lateUpdate() override;
};

} // namespace spin
