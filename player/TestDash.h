#pragma once
// A test mover: for 2 s it closes in on where the player stood at its
// start, tilted; then it loosens the player's "pCylinder6" parts and keeps
// pushing the player.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace spin {

class Transform;

class TestDash : public Component {
public:
    Ref<Transform> player;
    bool finishFlag = false;

    void start() override;
    void update() override;

private:
    Vec3 target_{0};
    float elapsed_ = 0;
};

} // namespace spin
