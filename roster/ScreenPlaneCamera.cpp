/*
 * Places the camera so that one world unit at z = 0 covers one pixel, and refits when the screen
 * version changes.
 */
#include "roster/ScreenPlaneCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"

namespace spin {

void ScreenPlaneCamera::lateUpdate() {
    if (Screen::version() != lastVersion_) fit();
}

void ScreenPlaneCamera::fit() {
    // Recorded before the camera test, so a missing camera is not looked up again every frame.
    lastVersion_ = Screen::version();
    Camera* cam = gameObject().getComponent<Camera>();
    if (!cam) return;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The distance at which the view's height is exactly the screen's height.
    const float distance = h * 0.5f / std::tan(cam->fieldOfView * 0.5f * math::deg2rad);
    transform().setPosition(Vec3(w * 0.5f, h * 0.5f, -distance));
    transform().setRotation(math::identity());
    cam->nearClipPlane = distance * 0.25f;
    cam->farClipPlane = distance * 4.0f;
}

} // namespace spin
