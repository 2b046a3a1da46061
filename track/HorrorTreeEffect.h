#pragma once
// A tree that drops (or rises) to world height `yRange` once enabled.
#include "platform/core/Component.h"

namespace spin {

class HorrorTreeEffect : public Component {
public:
    float yRange = -999; // target world y, taken as it is
    float endTime = 1;   // seconds of the move

    void start() override;
};

} // namespace spin
