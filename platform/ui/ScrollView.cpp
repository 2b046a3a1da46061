/*
 * Scrolls a content rectangle under a viewport. Dragging, the wheel and setNormalizedPosition all
 * pass through moveContent, which drops movement on locked axes, clamps the result and raises
 * onValueChanged if the content really moved. Limits are measured in the viewport's space but
 * applied as shifts of the anchored position, so one unit must mean the same in both.
 */
#include "platform/ui/ScrollView.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace spin {

RectTransform& ScrollView::view() const {
    if (RectTransform* v = viewport.get()) return *v;
    return RectTransform::of(gameObject());
}

// Brings the four world corners into the viewport's space and takes the box around them. Without
// content the result is an empty rectangle.
Rect ScrollView::contentBounds() const {
    RectTransform* c = content.get();
    if (!c) return {};
    Vec3 corners[4];
    c->worldCorners(corners);
    Mat4 toView = view().transform().worldToLocal();
    Vec2 lo(toView * Vec4(corners[0], 1)), hi = lo;
    for (const Vec3& p : corners) {
        Vec2 q(toView * Vec4(p, 1));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    return Rect::fromMinMax(lo, hi);
}

// How far the content must move on one axis to stay within the limits.
static float correction(float cMin, float cMax, float vMin, float vMax, bool pinHigh) {
    // Content smaller than the view has its high or low edges aligned: 0..50 in a view of 0..100
    // moves by 50 when pinned high, by 0 otherwise.
    if (cMax - cMin < vMax - vMin) return pinHigh ? vMax - cMax : vMin - cMin;
    // A gap at the low edge: content 10..210 over a view of 0..100 moves by -10. Content at least
    // as large as the view can't leave a gap at both ends, so one correction is enough.
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0;
}

// Moves the content without raising onValueChanged; moveContent does that for its callers.
void ScrollView::clampContent() {
    RectTransform* c = content.get();
    if (!c) return;
    Rect cb = contentBounds(), vb = view().rect();
    Vec2 shift{0};
    if (horizontal) shift.x = correction(cb.x, cb.x + cb.width, vb.x, vb.x + vb.width, false);
    if (vertical) shift.y = correction(cb.y, cb.y + cb.height, vb.y, vb.y + vb.height, true);
    if (shift != Vec2(0)) c->setAnchoredPosition(c->anchoredPosition() + shift);
}

Vec2 ScrollView::normalizedPosition() const {
    Rect cb = contentBounds(), vb = view().rect();
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        float room = cSize - vSize;
        // With content starting at -50, 300 long, and a view of 0..100, room is 200 and the result
        // 50 / 200 = 0.25. The test for room also keeps the division away from zero.
        return room > 0 ? math::clamp01((vMin - cMin) / room) : 0.5f;
    };
    return {axis(cb.x, cb.width, vb.x, vb.width), axis(cb.y, cb.height, vb.y, vb.height)};
}

void ScrollView::setNormalizedPosition(Vec2 n) {
    RectTransform* c = content.get();
    if (!c) return;
    Rect cb = contentBounds(), vb = view().rect();
    Vec2 shift{0};
    // The inverse of normalizedPosition: 0.25 with 200 units of room puts the content's low edge
    // 50 below the view's. An axis without room gets no shift here.
    if (horizontal && cb.width > vb.width) shift.x = (vb.x - math::clamp01(n.x) * (cb.width - vb.width)) - cb.x;
    if (vertical && cb.height > vb.height) shift.y = (vb.y - math::clamp01(n.y) * (cb.height - vb.height)) - cb.y;
    moveContent(c->anchoredPosition() + shift);
}

void ScrollView::moveContent(Vec2 anchored) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 before = c->anchoredPosition();
    Vec2 next{horizontal ? anchored.x : before.x, vertical ? anchored.y : before.y};
    c->setAnchoredPosition(next);
    clampContent();
    // Compared after clamping, so pushing against a limit tells the listeners nothing.
    if (c->anchoredPosition() != before) onValueChanged.raise(normalizedPosition());
}

void ScrollView::onBeginDrag(const PointerEvent& e) {
    RectTransform* c = content.get();
    // From where the pointer went down, so that the content follows it exactly
    // and the movement within the drag threshold is not lost.
    if (!c || !view().screenToLocal(e.pressPosition, pointerStart_)) return;
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollView::onDrag(const PointerEvent& e) {
    Vec2 now;
    if (!dragging_ || !view().screenToLocal(e.position, now)) return;
    // Always counted from the start of the drag, not from the last event. After an overshoot past
    // a limit, the content moves again only once the pointer has come back over that distance.
    moveContent(contentStart_ + (now - pointerStart_));
}

void ScrollView::onEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void ScrollView::onScroll(const PointerEvent& e) {
    RectTransform* c = content.get();
    // The wheel is ignored during a drag, since the next onDrag would place the content from
    // contentStart_ and undo the step.
    if (!c || dragging_) return;
    // Wheel up shows what lies above: the content moves down.
    moveContent(c->anchoredPosition() - e.scrollDelta * scrollSensitivity);
}

} // namespace spin
