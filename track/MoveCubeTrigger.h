#pragma once
// On the invisible volume ahead of a hazard: when the player's top enters it,
// the volume's own tag chooses what it sets going on `droppingCube` (a drop,
// a slide, or one of the hazard's own motion components, placed disabled).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/tween/Ease.h"

namespace spin {

class Transform;

class MoveCubeTrigger : public Component {
public:
    // "keep this coordinate" in the world-space drop.
    static constexpr float keep = -999;

    Ref<Transform> droppingCube; // the hazard this volume drives
    float xRange = keep;         // drop target (and target x of the one-shot slides)
    float yRange = keep;
    float zRange = keep;
    float fallingTime = 1;          // seconds of the drop
    bool newArrangement = false;    // local vertical move instead of the world drop
    Ease effectType = Ease::Linear; // curve of the local move
    bool usePingPong = false;       // the local move runs back and forth for ever
    float cylinderEndTime = 0.5f;   // seconds of one slide, or of each endless leg
    float motionSpeed = 2;          // blend rate of the endless slide, times frame time
    bool cylinderMotion = false;    // "MovingCylinders": endless slide instead of one
    float xRangeLeft = 8.5f;        // world x of the endless slide's left end
    float xRangeRight = -8.5f;      // and of its right end
    bool cannonMotion = false;      // which cannon component a cannon volume enables
    bool triggered = false;         // the drop's re-arm guard

    void start() override;
    void onTriggerEnter(Collider& other) override;

    Routine resetFlag();
    Routine MovingCylinder();
    Routine MovingRollingGuage();
    Routine MovingLeftCylinder();
    Routine MovingRightCylinder();

private:
    void drop();
    template <class T>
    void enableOnCube();
    // The endless slide from one end (left first or right first), for ever.
    Routine endlessSlide(bool leftFirst);
};

} // namespace spin
