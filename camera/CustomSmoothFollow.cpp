/*
 * Drives the camera rig in two steps per frame: update() eases the field of view and works out
 * XPos, then lateUpdate() places the rig with that XPos, so update() has to run first. The public
 * flags choose which values are eased toward and whether scaled or real frame time drives them.
 * Without a target the rig stays where it is, though the field of view still eases.
 */
#include "camera/CustomSmoothFollow.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace spin {

float CustomSmoothFollow::fieldOfView() const {
    if (Camera* c = cam.get()) return c->fieldOfView;
    return fovNoCamera_;
}

void CustomSmoothFollow::setFieldOfView(float fov) {
    if (Camera* c = cam.get()) {
        c->fieldOfView = fov;
        return;
    }
    fovNoCamera_ = fov;
}

// Only stores the request; update() does the easing, and nothing in this class clears sideViewOn
// again.
void CustomSmoothFollow::changeFOV(float fieldOfView, bool changeX, bool useLookat) {
    sideViewOn = true;
    useLookAt = useLookat;
    changeXpos = changeX;
    newFov = fieldOfView;
}

void CustomSmoothFollow::switchTarget(Transform* switchTo) {
    // Remembers one step only: switching from A to B to C leaves B saved and A lost.
    savedTarget = target;
    target = switchTo;
}

void CustomSmoothFollow::start() {
    if (GameObject* t = GameObject::findWithTag("followTarget")) target = &t->transform();
    if (GameObject* b = GameObject::findWithTag("Player")) bike = &b->transform();
    Camera* c = gameObject().getComponent<Camera>();
    if (!c) c = gameObject().getComponentInChildren<Camera>(true);
    cam = c;
    newLookRotation = Quat(0, 0, 0, 0);
    initialBikeX = 0;
    zoomIn = useUnscaledTime = useUnscaledLookAt = changeXpos = false;
    useLookAt = true;
    transform().setRotation(math::euler(15, 0, 0));
}

// Sideways position and field of view.
void CustomSmoothFollow::update() {
    const float dt = Time::deltaTime;
    const float rt = Time::unscaledDeltaTime;
    Transform* b = bike.get();
    const float topX = b ? b->position().x : XPos;
    if (b && b->localPosition().x != initialBikeX) xShift = std::fabs(b->localPosition().x - initialBikeX);
    // A shift of 4 gives 55 + 18 = 73; from 7 up, view keeps its last value.
    if (xShift < 7) view = 55 + 4.5f * xShift;
    if (zoomIn) distance = math::lerp(distance, 5.0f, 1.4f * dt);
    if (!useUnscaledTime) {
        if (!sideViewOn) {
            setFieldOfView(math::lerp(fieldOfView(), 80.0f, 5 * dt));
            // No easing here: a top at x = 5 gives an offset of 1 and puts XPos at 4.
            xOffset = 0.2f * topX;
            XPos = topX - xOffset;
        } else {
            view = newFov;
            setFieldOfView(math::lerp(fieldOfView(), view, 2 * dt));
            if (changeXpos) XPos = math::lerp(XPos, topX, 3 * dt);
        }
    } else if (sideViewOn) {
        view = newFov;
        setFieldOfView(math::lerp(fieldOfView(), view, 2 * rt));
        if (changeXpos) XPos = math::lerp(XPos, topX, 1.4f * rt);
    } else {
        setFieldOfView(math::lerp(fieldOfView(), view, 5 * dt));
        XPos = math::lerp(XPos, 0.0f, 1.4f * rt);
    }
}

// Placement behind the target.
void CustomSmoothFollow::lateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    const float rt = Time::unscaledDeltaTime;
    const float ts = useUnscaledTime ? rt : Time::deltaTime;
    const float wantedHeading = t->eulerAngles().y;
    const float wantedHeight = t->position().y + height;
    float heading = math::lerpAngle(transform().eulerAngles().y, wantedHeading, rotationDamping * ts);
    const float y = math::lerp(transform().position().y, wantedHeight, heightDamping * ts);
    // Outside unscaled mode the heading eases a second time, on real time: with damping 3 and both
    // frame times at 0.02 s, 6% of the gap closes twice, leaving 0.94 x 0.94, about 88%.
    if (!useUnscaledTime) heading = math::lerpAngle(heading, wantedHeading, rotationDamping * rt);

    Vec3 p = t->position() - math::euler(0, heading, 0) * Vec3(0, 0, 1) * distance;
    // Only z comes from the point behind the target; x is the XPos from update() and y the eased
    // height.
    transform().setPosition(Vec3(XPos, y, p.z));

    if (useUnscaledLookAt) {
        Log::info("useUnscaledLookAt");
        // Measured from the position just set, toward a point 10 below the target.
        newLookRotation = math::lookRotation(t->position() - transform().position() - Vec3(0, 10, 0));
        transform().setRotation(math::slerp(transform().rotation(), newLookRotation, rt));
    }
}

} // namespace spin
