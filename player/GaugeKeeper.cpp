#include "player/GaugeKeeper.h"

#include <cmath>

#include "opponents/RankPalletsManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace spin {

void GaugeKeeper::start() {
    rest_ = transform().localPosition();
    if (!camera) camera = Camera::main();
    if (!keepOff)
        if (RankPalletsManager* board = RankPalletsManager::instance.get()) keepOff = board->panel;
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
    // Off the rank board first: to whichever side of it is nearer the middle.
    if (GameObject* off = keepOff.get(); off && off->activeInHierarchy()) {
        const Rect board = RectTransform::of(*off).worldBounds();
        const float w = cam->pixelWidth(), h = cam->pixelHeight();
        const Vec3 top = cam->worldToViewportPoint(t.position() + cam->transform().up() * halfHeight);
        const Vec3 low = cam->worldToViewportPoint(t.position() - cam->transform().up() * halfHeight);
        const float x0 = left.x * w, x1 = rightEnd.x * w;
        const bool meets =
            x1 > board.x && x0 < board.x + board.width && top.y * h > board.y && low.y * h < board.y + board.height;
        const bool boardOnRight = board.x + board.width * 0.5f > w * 0.5f;
        const float px = boardOnRight ? board.x - x1 : board.x + board.width - x0;
        // On a narrow window the board takes much of the width: rather over it
        // than far from its top.
        if (meets && std::fabs(px) < w * maxDodge) shift = px / (w * perUnit);
    }
    // Then inside the view, which wins.
    const float l = left.x + perUnit * shift, r = rightEnd.x + perUnit * shift;
    if (l < margin)
        shift += (margin - l) / perUnit;
    else if (r > 1 - margin)
        shift += (1 - margin - r) / perUnit;
    if (shift != 0) t.setPosition(t.position() + right * shift);
}

} // namespace spin
