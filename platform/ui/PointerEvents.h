#pragma once
// Pointer events and the interfaces a component implements to receive them.
// A component accepts an event by deriving from its handler, e.g.
//   class Touchpad : public Component, public PointerDownHandler, public DragHandler { ... };
// Positions are screen pixels with the origin at the lower-left corner.
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace spin {

class GameObject;

struct PointerEvent {
    int pointerId = 0;      // -1 the mouse, 0.. fingers, -2 the keyboard/gamepad steering
    Vec2 position{0};       // where the pointer is now
    Vec2 delta{0};          // movement since the previous event of this pointer
    Vec2 pressPosition{0};  // where it went down
    Vec2 scrollDelta{0};    // wheel movement (scroll events only)
    bool dragging = false;  // a drag has begun
    Ref<GameObject> target; // the element under the pointer (top-most raycast target)
};

struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& e) = 0;
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& e) = 0;
};
// Sent on release over the element that got the press.
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& e) = 0;
};
struct PointerEnterHandler {
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(const PointerEvent& e) = 0;
};
struct PointerExitHandler {
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(const PointerEvent& e) = 0;
};
// Begin and end of a drag go to the element that receives the drag itself.
struct BeginDragHandler {
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEvent& e) = 0;
};
struct DragHandler {
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEvent& e) = 0;
};
struct EndDragHandler {
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(const PointerEvent& e) = 0;
};
struct ScrollHandler {
    virtual ~ScrollHandler() = default;
    virtual void onScroll(const PointerEvent& e) = 0;
};

} // namespace spin
