#pragma once
// The top's tip is a trigger: touching anything tagged "dead" with it, on
// entry or while inside, raises the fatal-hit flag.
#include "platform/core/Component.h"
#include "platform/core/Statics.h"

namespace spin {

class WheelCollision : public Component {
public:
    // The tip is hit; cleared before this component's first frame.
    static inline Static<bool> isWheelHit{false};

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
};

} // namespace spin
