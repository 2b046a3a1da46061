#include "player/GaugeKeeper.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace spin {

void GaugeKeeper::start() {
    rest_ = transform().localPosition();
    if (!camera) camera = Camera::main();
}

void GaugeKeeper::lateUpdate() {
    Camera* cam = camera.get();
    if (!cam) return;
    Transform& t = transform();
    t.setLocalPosition(rest_);
    const Vec3 eye = cam->transform().position();
    const Vec3 away = t.position() - eye;
    if (math::length(away) > 1e-4f) t.setRotation(math::lookRotation(away));

    // The gauge's two ends on the view, and how far it must slide to keep both in.
    const Vec3 right = cam->transform().right();
    const Vec3 left = cam->worldToViewportPoint(t.position() - right * halfWidth);
    const Vec3 rightEnd = cam->worldToViewportPoint(t.position() + right * halfWidth);
    if (left.z <= 0 || rightEnd.z <= 0) return;
    const float perUnit = (rightEnd.x - left.x) / (2 * halfWidth);
    if (perUnit <= 1e-5f) return;
    float shift = 0;
    if (left.x < margin)
        shift = (margin - left.x) / perUnit;
    else if (rightEnd.x > 1 - margin)
        shift = (1 - margin - rightEnd.x) / perUnit;
    if (shift != 0) t.setPosition(t.position() + right * shift);
}

} // namespace spin
