#pragma once
// Keeps the player's gauge (its face beside the energy bar, over the name
// plate) facing the camera and on the screen. The gauge rides with the top;
// near the track's edges, or on a narrow window, it would run past the side
// of the view, so it slides toward the middle just far enough to stay whole;
// it slides sideways off the race screen's rank board and off the boss the
// same way.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace spin {

class Camera;
class GameObject;
class Transform;

class GaugeKeeper : public Component {
public:
    Ref<Camera> camera;       // the main camera, found before the first frame when not set
    float halfWidth = 1.9f;   // world units of the gauge either side of its centre
    float margin = 0.03f;     // share of the view's width kept free at each side
    float halfHeight = 0.65f; // world units of the gauge above and below its centre
    float maxDodge = 0.25f;   // share of the view's width it slides at most to keep off it
    Ref<GameObject> keepOff;  // an element of a screen canvas the gauge keeps out from under (the rank board)
    Ref<Transform> avoid;     // a top the gauge must not hide (the boss, tag "LattuBoss"), found before the first frame
    float avoidHalfWidth = 3; // world units of it either side of its root
    float avoidHeight = 7.5f; // world units of it above its root

    void start() override;
    void lateUpdate() override;

private:
    Vec3 rest_{0};
};

} // namespace spin
