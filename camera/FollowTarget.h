#pragma once
// Copies another transform's local position and local rotation every frame.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Transform;

class FollowTarget : public Component {
public:
    Ref<Transform> target;

    void update() override;
};

} // namespace spin
