#pragma once
// A viewport onto a larger content rectangle that the pointer drags and the
// wheel scrolls, clamped so that the content always covers the viewport (a
// content smaller than the viewport stays at its top-left). The content is
// expected to be a child of the viewport, with no scale or rotation between.
// There is no inertia: the content stops when the pointer lets go.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Rect.h"

namespace spin {

class RectTransform;

class ScrollView : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // none: this element's own rectangle
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 30; // canvas units per wheel step
    Event<Vec2> onValueChanged;   // the normalized position after every move

    // 0..1 per axis: x 0 shows the left end, y 1 shows the top (0.5 where the content cannot move).
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    // Moves the content back inside the limits.
    void clampContent();
    bool isDragging() const { return dragging_; }

    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    void onScroll(const PointerEvent& e) override;

private:
    RectTransform& view() const;
    Rect contentBounds() const; // in the viewport's space
    void moveContent(Vec2 anchored);
    Vec2 pointerStart_{0};
    Vec2 contentStart_{0};
    bool dragging_ = false;
};

} // namespace spin
