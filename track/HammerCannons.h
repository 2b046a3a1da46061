#pragma once
// Spins a cannon's handle on its own z for ever, from the moment a "180RC"
// volume enables it (scenes place it disabled).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Transform;

class HammerCannons : public Component {
public:
    Ref<Transform> cannonHandle;
    float speedToRotate = 2;
    bool rotateLeft = false;
    bool rotateRight = false;
    float rotateAngleLeft = 0;  // 90 when rotateLeft
    float rotateAngleRight = 0; // -90 when rotateRight

    void start() override;
    void update() override;
};

} // namespace spin
