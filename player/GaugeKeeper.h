#pragma once
// Keeps the player's gauge (its face beside the energy bar, over the name
// plate) facing the camera and on the screen. The gauge rides with the top;
// near the track's edges, or on a narrow window, it would run past the side
// of the view, so it slides toward the middle just far enough to stay whole.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace spin {

class Camera;

class GaugeKeeper : public Component {
public:
    Ref<Camera> camera;     // the main camera, found before the first frame when not set
    float halfWidth = 2.1f; // world units of the gauge either side of its centre
    float margin = 0.03f;   // share of the view's width kept free at each side

    void start() override;
    void lateUpdate() override;

private:
    Vec3 rest_{0};
};

} // namespace spin
