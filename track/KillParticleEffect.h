#pragma once
// On a one-shot effect: removes its object `timeToKill` seconds after it is made.
#include "platform/core/Component.h"

namespace spin {

class KillParticleEffect : public Component {
public:
    int timeToKill = 3; // seconds

    void awake() override;
};

} // namespace spin
