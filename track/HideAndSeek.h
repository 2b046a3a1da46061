#pragma once
// On a "HideAndSeek" volume: once the player's top enters, three objects
// keep turning towards their own angles about z.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Transform;

class HideAndSeek : public Component {
public:
    float RotationSpeed = 2; // blend rate, times frame time
    Ref<Transform> object1, object2, object3;
    float obj1RotZ = 0, obj2RotZ = 0, obj3RotZ = 0;
    bool hitFlag = false;

    void onTriggerEnter(Collider& other) override;
    void update() override;
};

} // namespace spin
