#pragma once
// Marks the interface element that keyboard and gamepad steering drags, as a
// finger would: the game's steering pad carries one. When several are active,
// the one enabled last is the target.
#include "platform/core/Component.h"

namespace spin {

class SteeringTarget : public Component {
public:
    // The current target, or nullptr when none is active.
    static SteeringTarget* current();

    void onEnable() override;
    void onDisable() override;
};

} // namespace spin
