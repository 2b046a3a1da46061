#pragma once
// Fixed-offset follow: keeps the offset to the player it had at the start.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace spin {

class GameObject;

class CameraController : public Component {
public:
    Ref<GameObject> player; // what to follow
    Vec3 offset{0};         // own position - player position, taken at start

    void start() override;
    void lateUpdate() override;
};

} // namespace spin
