#pragma once
// Routes pointers to interface elements. For every pointer it finds the
// element under it (the top-most raycast target of the top-most screen
// canvas), then hands each event to the nearest object, from that element up
// through its parents, with a component that accepts it:
//   down  - the nearest down handler (or, failing one, click handler) keeps the press;
//   up    - goes to the object that kept the press;
//   click - to that object too, when the release is over the same click handler;
//   enter/exit - to every object whose branch the pointer enters or leaves;
//   begin drag, drag, end drag - to the nearest drag handler; a drag begins once
//           the pointer has moved `dragThreshold` pixels from where it went down,
//           and an object other than the drag receiver that kept the press gets
//           its up then and no click (a list scrolls instead of pressing its item).
// Nothing is delivered to an object that is inactive, under a canvas group that
// is not interactable, or that carries a button, toggle or text input that is not
// interactable. Mouse and touch take the same path; touch pointers stop
// hovering when they are lifted.
#include "platform/math/Math.h"

namespace spin {

class GameObject;
class InputField;

class EventSystem {
public:
    static constexpr int mousePointer = -1;
    static constexpr int steeringPointer = -2;

    // Pointer input in screen pixels (origin lower-left); the input system calls these in stage 1.
    static void pointerDown(int id, Vec2 position, bool touch);
    static void pointerMove(int id, Vec2 position, bool touch);
    static void pointerUp(int id, Vec2 position, bool touch);
    static void scroll(int id, Vec2 position, Vec2 delta);

    // A pointer held on `target` whatever lies over it (keyboard and gamepad steering).
    // It stays at the target's centre; each drag carries its own movement, and the
    // first one begins the drag without a threshold.
    static void pointerDownOn(int id, GameObject& target);
    static void pointerDragOn(int id, Vec2 delta);
    static void pointerUpOn(int id);

    // Lifts every pressed pointer without a click (the window lost focus).
    static void releaseAll();

    // The element under a screen point, or nullptr.
    static GameObject* raycast(Vec2 screen);
    static bool isPressed(int id);

    static float dragThreshold();
    static void setDragThreshold(float pixels);

    // The text input receiving typed text, if any.
    static InputField* focused();
    // Moves the focus; the field losing it ends its edit.
    static void setFocus(InputField* field);
};

} // namespace spin
