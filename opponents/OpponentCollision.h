#pragma once
// On the player's top: once it touches a solid tagged "Opponent" it is pushed
// forward and sideways every frame from then on.
#include "platform/core/Component.h"

namespace spin {

class OpponentCollision : public Component {
public:
    bool oppCollidedFlag = false;

    void start() override { oppCollidedFlag = false; }
    void update() override;
    void onCollisionEnter(const Collision& c) override;
};

} // namespace spin
