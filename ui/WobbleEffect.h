#pragma once
// An endless slow pulse of an object's scale that draws the eye to a control.
// Code that adds one at run time sets dur and wobbleAmount straight after.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace spin {

class WobbleEffect : public Component {
public:
    float dur = 0.5f;          // seconds per half pulse
    float wobbleAmount = 1.1f; // scale factor at the peak
    Vec3 actualScale{1};
    Vec3 wobbleScale{1};

    void start() override;
    // Toward the peak, then scaleOut.
    void scaleIn();
    // Back to the rest scale, then scaleIn.
    void scaleOut();
};

} // namespace spin
