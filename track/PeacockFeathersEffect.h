#pragma once
// A fan of seven cards that opens from the level's start: each card keeps
// turning towards its own angle about z.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace spin {

class Transform;

class PeacockFeathersEffect : public Component {
public:
    float RotationSpeed = 2; // blend rate, times frame time
    std::vector<Ref<Transform>> cardObjects;
    bool leftToRight = false;
    bool rightToLeft = false;
    std::vector<float> cardObjectsRot; // target angle of each card
    std::vector<Quat> toRotations;
    float rotZ1 = 90, rotZ2 = 65, rotZ3 = 40;

    void start() override;
    void update() override;
};

} // namespace spin
