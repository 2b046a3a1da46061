#pragma once
// Scenery: a top that drifts forward and outward on its own from where it
// stands (to the right when it starts right of the centre, to the left when
// it starts left of it), spinning its fourth child as it goes.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace spin {

class LattuRotPos : public Component {
public:
    float moveSpeed = 5;
    Vec3 right{1, 0, 0};
    Vec3 left{-1, 0, 0};
    Vec3 forward{0, 0, 1};
    Vec3 tempPos{0}; // the start position

    void start() override;
    void update() override;
};

} // namespace spin
