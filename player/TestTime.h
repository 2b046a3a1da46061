#pragma once
// A test mover: runs its object forward (local z) at 5 units per second
// for endTime seconds of frame time from its start.
#include "platform/core/Component.h"

namespace spin {

class TestTime : public Component {
public:
    float endTime = 1.5f;

    void update() override;

private:
    float elapsed_ = 0;
};

} // namespace spin
