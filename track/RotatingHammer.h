#pragma once
// Spins a hammer's handle on its own x for ever, from the level's start.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Transform;

class RotatingHammer : public Component {
public:
    Ref<Transform> cannonHandle;
    float rotateSpeed = 2;
    bool rotateLeft = false;
    bool rotateRight = false;
    float rotateAngleLeft = 0;  // 90 when rotateLeft
    float rotateAngleRight = 0; // -90 when rotateRight

    void start() override;
    void update() override;
};

} // namespace spin
