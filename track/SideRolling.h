#pragma once
// Rolls its body from side to side over the road, turning back at each end.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace spin {

class SideRolling : public Component {
public:
    float leftRange = -5;  // world x where it turns back towards +x
    float rightRange = 5;  // world x where it turns back towards -x
    float speed = 8;       // units per second
    float rotateSpeed = 3; // times 45 degrees per second about its local z
    Vec3 direction{1, 0, 0};

    void update() override;
};

} // namespace spin
