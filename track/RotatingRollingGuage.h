#pragma once
// Spins a gauge on its own x from the level's start.
#include "platform/core/Component.h"

namespace spin {

class RotatingRollingGuage : public Component {
public:
    float rotateSpeed = 2;
    bool rotateLeft = false;
    bool rotateRight = false;
    float rotateAngleLeft = 0;  // degrees per second before the speed factor (90 when rotateLeft)
    float rotateAngleRight = 0; // (-90 when rotateRight)

    void start() override;
    void update() override;
};

} // namespace spin
