#pragma once
// The gameplay follow camera: eases height and heading toward a point behind
// the follow target, places the rig `distance` behind it, and eases the
// sideways position and field of view from where the top is on the track.
// It sits on the rig; `cam` is the camera component of the rig or its child.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace spin {

class Camera;
class Transform;

class CustomSmoothFollow : public Component {
public:
    Ref<Transform> bike;              // the player's top (tag "Player"), found before the first frame
    float XPos = 0;                   // wanted world x, computed every frame
    Ref<Transform> target;            // the follow target (tag "followTarget")
    float distance = 10;              // how far behind the target along its heading
    float height = 5;                 // how far above the target
    float rotationDamping = 3;        // rate of the heading ease
    float heightDamping = 2;          // rate of the height ease
    bool useUnscaledTime = false;     // ease with real frame time (slow motion)
    bool useUnscaledLookAt = false;   // also turn to look below the target
    float initialBikeX = 0;           // reference x of the top's local position
    float xShift = 0;                 // last |top local x - initialBikeX|
    float view = 55;                  // wanted field of view in side view / unscaled centre view
    bool sideViewOn = false;          // side view requested
    bool useLookAt = true;            // stored by the side-view request
    bool zoomIn = false;              // ease distance toward 5
    bool changeXpos = false;          // side view only: XPos also eases to the top's x
    float newFov = 0;                 // field of view requested for side view
    Quat newLookRotation{0, 0, 0, 0}; // last look-at rotation
    Ref<Camera> cam;                  // the camera driven
    float xOffset = 0;                // 0.2 x the top's world x in normal view
    Ref<Transform> savedTarget;       // target before the last switchTarget

    void start() override;
    void update() override;
    void lateUpdate() override;

    // Switches to the side view, eased to `fieldOfView`.
    void changeFOV(float fieldOfView, bool changeX, bool useLookat);
    // Follows another target, remembering the current one.
    void switchTarget(Transform* switchTo);

    // The camera's field of view, or 60 without a camera.
    float fieldOfView() const;
    void setFieldOfView(float fov);

private:
    float fovNoCamera_ = 60;
};

} // namespace spin
