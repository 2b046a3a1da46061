#pragma once
// Throws a deadly ball back along the track every time the primary pointer
// goes down.
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace spin {

class ThrowObstacles : public Component {
public:
    Prefab ObstacleTemplate; // a ball, made before the first frame
    // Seconds a thrown ball lives: it leaves the track at 500 units a second,
    // and nothing else would ever remove it.
    float ballLifetime = 4;

    void start() override;
    void update() override;
};

} // namespace spin
