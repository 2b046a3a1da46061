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
    if (!avoid)
        if (GameObject* boss = GameObject::findWithTag("LattuBoss")) avoid = &boss->transform();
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
    const float w = cam->pixelWidth(), h = cam->pixelHeight();
    const Vec3 up = cam->transform().up();
    const float y0 = cam->worldToViewportPoint(t.position() - up * halfHeight).y * h;
    const float y1 = cam->worldToViewportPoint(t.position() + up * halfHeight).y * h;
    // Slides the gauge sideways off `r` (screen pixels), to the side of it
    // away from `r`'s middle, unless that takes more than maxDodge.
    auto dodge = [&](const Rect& r, bool towardLeft) {
        const float x0 = (left.x + perUnit * shift) * w, x1 = (rightEnd.x + perUnit * shift) * w;
        if (!(x1 > r.x && x0 < r.x + r.width && y1 > r.y && y0 < r.y + r.height)) return;
        const float px = towardLeft ? r.x - x1 : r.x + r.width - x0;
        if (std::fabs(px) < w * maxDodge) shift += px / (w * perUnit);
    };
    // Off the rank board: to whichever side of it is nearer the middle.
    if (GameObject* off = keepOff.get(); off && off->activeInHierarchy()) {
        const Rect board = RectTransform::of(*off).worldBounds();
        dodge(board, board.x + board.width * 0.5f > w * 0.5f);
    }
    // Off the boss ahead, so that the gauge never hides it.
    if (Transform* b = avoid.get(); b && b->gameObject().activeInHierarchy()) {
        const Vec3 p = cam->worldToScreenPoint(b->position() - cam->transform().right() * avoidHalfWidth);
        const Vec3 q = cam->worldToScreenPoint(b->position() + cam->transform().right() * avoidHalfWidth +
                                               Vec3(0, avoidHeight, 0));
        if (p.z > 0 && q.z > 0) {
            const Rect r = Rect::fromMinMax(glm::min(Vec2(p), Vec2(q)), glm::max(Vec2(p), Vec2(q)));
            const float mid = (left.x + rightEnd.x) * 0.5f * w;
            dodge(r, mid < r.x + r.width * 0.5f);
        }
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
