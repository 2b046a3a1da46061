#pragma once
// A track volume (tag "FlyDownTrigger") that brings an opponent passing
// through it down to the height of `roadToLerp`.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Transform;

class FlyDownTrigger : public Component {
public:
    Ref<Transform> roadToLerp; // a point on the road; its y is the road height

    void onTriggerEnter(Collider& other) override;
};

} // namespace spin
