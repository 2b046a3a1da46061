#pragma once
// A door that widens to `scaleX` and narrows back, one `endTime` each way,
// from the level's start until the scene ends.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace spin {

class SlidingDoorEffect : public Component {
public:
    float scaleX = 1;         // local x scale when wide
    float endTime = 1;        // seconds each way
    float originalScaleX = 1; // local x scale before the first frame

    void start() override;

    Routine ScaleBig();
    Routine ScaleSmall();

private:
    Routine breathe(bool widenFirst);
};

} // namespace spin
