#pragma once
// The boss's straight run along +z (on the boss root), set going by its start
// volume, by every hit and by the turn volume.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class BossMovement : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<BossMovement> instance;

    float speedMultiplier = 0.5f;
    bool isStartMovement = false; // the boss runs while set
    float speed = 0;              // speedMultiplier x responseVelocityMax before the first frame; 4 after a hit
    float minVelocity = 0.1f;
    float responseVelocityMax = 0.5625f;
    float actualCurrSpeed = 0;
    float currSpeed = 0; // units moved this frame

    void awake() override { instance = this; }
    void start() override;
    void update() override;
    void onDestroy() override;
};

} // namespace spin
