#pragma once
// Shows the effect of the current score multiplier: effects[i] belongs to x(i + 2).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class GameObject;

class MultiplierEffectsController : public Component {
public:
    std::vector<Ref<GameObject>> effects;

    void update() override;
};

} // namespace spin
