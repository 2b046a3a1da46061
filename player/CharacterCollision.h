#pragma once
// On the rider (a trigger volume): the rider meeting a volume tagged "dead" or
// "ground" hits the top.
#include "platform/core/Component.h"
#include "platform/core/Statics.h"

namespace spin {

class CharacterCollision : public Component {
public:
    // The rider is hit; cleared before this component's first frame and by the kill sequence.
    static inline Static<bool> isCharacterHit{false};

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;

private:
    static bool isFatal(const Collider& other);
};

} // namespace spin
