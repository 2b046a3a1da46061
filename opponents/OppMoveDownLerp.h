#pragma once
// On an opponent's dash volume: brings an airborne opponent back down to
// road height (plus 3) over 2.3 s once a FlyDownTrigger has fired.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace spin {

class OppMoveDownLerp : public Component {
public:
    float roadPosy = 0;       // road height to come down to
    bool isTriggered = false; // the descent runs while set
    Vec3 toPos{0};            // current descent target

    void update() override;

private:
    Routine endDescent();
    int pendingEnds_ = 0;
};

} // namespace spin
