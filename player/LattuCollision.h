#pragma once
// On the player's top: raises the fatal-hit flag when the body meets a solid
// tagged "dead", ends the run when the top falls below the world, and shows
// the win effect in front of the camera when the level is complete.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

namespace spin {

class Transform;

class LattuCollision : public Component {
public:
    // The top is hit; cleared before this component's first frame.
    static inline Static<bool> isLattuHit{false};

    Ref<Transform> mainCamera;    // handed over when the top is created
    Ref<Transform> winEffect;     // the scene's win effect, hidden until a level complete
    bool playerFalseFlag = false; // the fall below the world was handled
    bool winEffectFlag = false;   // the win effect was shown

    void start() override;
    void update() override;
    void onCollisionEnter(const Collision& c) override;
    void onCollisionStay(const Collision& c) override;

    // Places the win effect before the camera and shows it.
    void LevelCompleteWinEffect();
};

} // namespace spin
