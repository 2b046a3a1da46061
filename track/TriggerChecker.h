#pragma once
// On a "HorrorTree" volume: the player's top entering it sets its trees dropping.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Transform;

class TriggerChecker : public Component {
public:
    std::vector<Ref<Transform>> horrorTrees; // each carries a disabled HorrorTreeEffect
    bool horrorTreeFlag = false;

    void onTriggerEnter(Collider& other) override;
};

} // namespace spin
