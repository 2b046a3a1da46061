#pragma once
// A prop spinner: a steady spin about the object's own x, y or z, which
// stops with the run.
#include "platform/core/Component.h"

namespace spin {

class AxisRotationScript : public Component {
public:
    float rotateSpeed = 3;
    float rotateAngle = 90; // degrees per second before the factor
    bool clockWiseDirection = false;
    bool antiClockWiseDirection = false;
    bool rotateInX = false;
    bool rotateInY = false;
    bool rotateInZ = false;
    float clockWiseRotation = 0;     // rotateAngle when clockWiseDirection
    float antiClockWiseRotation = 0; // -rotateAngle when antiClockWiseDirection

    void start() override;
    void update() override;
};

} // namespace spin
