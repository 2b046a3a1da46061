#pragma once
// A cannon whose cube spins about its local x axis while its handle turns
// about its local y axis, once a "RotatingCannons" volume enables it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Transform;

class RotatingCannons : public Component {
public:
    Ref<Transform> rotatingCube;
    Ref<Transform> cannonHandle;
    float rotateSpeed = 2; // factor on the handle's rate
    bool rotateLeft = false;
    bool rotateRight = false;
    float rotateAngleLeft = 0;  // 90 when rotateLeft
    float rotateAngleRight = 0; // -90 when rotateRight

    void start() override;
    void update() override;

private:
    void turn(float degreesPerSecond);
};

} // namespace spin
