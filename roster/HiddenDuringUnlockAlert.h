#pragma once
// Hides the home view's model of the selected top while the unlock alert is
// up: both are drawn by the notification camera, and the model would stand
// in front of the alert's dimmed backdrop.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class GameObject;

class HiddenDuringUnlockAlert : public Component {
public:
    Ref<GameObject> target; // the DisplaySelectedPlayer model on this object when not set

    void start() override;
    void update() override;
};

} // namespace spin
