/*
 * Builds the world-space quad that an image draws. A horizontal range of the rectangle and the
 * same range of the texture are cut together, so a partly filled sprite is cropped, not squeezed.
 */
#include "platform/ui/Image.h"

#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace spin {

void Image::setFillAmount(float f) {
    fillAmount_ = math::clamp01(f);
}

UiQuad makeQuad(const RectTransform& rt, float from, float to, Vec4 uv) {
    Rect r = rt.rect();
    const Mat4& m = rt.transform().localToWorld();
    // A rectangle from -50 to 50 with the range 0.25 to 1 gives x0 = -25 and x1 = 50.
    float x0 = r.x + r.width * from, x1 = r.x + r.width * to;
    float u0 = uv.x + (uv.z - uv.x) * from, u1 = uv.x + (uv.z - uv.x) * to;
    UiQuad q;
    q.corners[0] = Vec3(m * Vec4(x0, r.y, 0, 1));
    q.corners[1] = Vec3(m * Vec4(x0, r.y + r.height, 0, 1));
    q.corners[2] = Vec3(m * Vec4(x1, r.y + r.height, 0, 1));
    q.corners[3] = Vec3(m * Vec4(x1, r.y, 0, 1));
    q.uv[0] = {u0, uv.y};
    q.uv[1] = {u0, uv.w};
    q.uv[2] = {u1, uv.w};
    q.uv[3] = {u1, uv.y};
    return q;
}

UiQuad Image::quad() const {
    Vec4 uv = sprite ? sprite->uv : Vec4(0, 0, 1, 1);
    float from = 0, to = 1;
    if (type == ImageType::Filled) {
        // An amount of 0.3 draws 0 to 0.3 from the left, or 0.7 to 1 from the right.
        if (fillOrigin == FillOrigin::Left)
            to = fillAmount_;
        else
            from = 1 - fillAmount_;
    }
    return makeQuad(rectTransform(), from, to, uv);
}

} // namespace spin
