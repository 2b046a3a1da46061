#pragma once
// Drifts sideways at a constant speed.
#include "platform/core/Component.h"

namespace spin {

class ChaseCamera : public Component {
public:
    float speed = 20; // units per second along x

    void update() override;
};

} // namespace spin
