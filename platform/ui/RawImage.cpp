/*
 * Covers the whole rectangle; uvRect alone decides which texture part is shown.
 */
#include "platform/ui/RawImage.h"

#include "platform/ui/RectTransform.h"

namespace spin {

UiQuad RawImage::quad() const {
    Vec2 lo = uvRect.min(), hi = uvRect.max();
    return makeQuad(rectTransform(), 0, 1, {lo.x, lo.y, hi.x, hi.y});
}

} // namespace spin
