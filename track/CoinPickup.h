#pragma once
// A pickup of the 2D terrain generator: anything touching it takes it out of
// the generator's pool.
#include "platform/core/Component.h"

namespace spin {

class CoinPickup : public Component {
public:
    void onTriggerEnter(Collider& other) override;
};

} // namespace spin
