#pragma once
// On a volume of a stretch of land: each time the player's top reaches it,
// the stretch (the volume's parent) leapfrogs 300 units ahead.
#include "platform/core/Component.h"

namespace spin {

class landTrigger : public Component {
public:
    static constexpr float leap = 300;
    bool moving = false; // a leap was just made; re-armed 1 s later

    void start() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace spin
