#pragma once
// Moves a focus over the controls a player could press, so that every screen
// works from a keyboard or a gamepad. The controls it considers are the active,
// interactable buttons and toggles that a press at their centre would reach:
// whatever a dialog or a screen covers drops out, so the focus always lies on
// the top-most open screen without any screen having to say which it is.
//
//   arrows, d-pad, left stick - to the nearest control in that direction
//   Tab / Shift+Tab           - to the next / previous control in hierarchy order
//   Enter, Space, pad A       - press the focused control
// (Esc and pad B are the pause action, which the screens' own back buttons hear.)
//
// The first focus on a screen is its main action: a control marked
// `focusFirst`, else the largest one. When the focused control is covered (a
// dialog opened) the focus goes to the dialog's main action, and comes back to
// the covered control once it can be reached again (the dialog closed).
// A ring is drawn round the focused control once a navigation key is pressed;
// a pointer press hides it again. While the steering target is reachable (a run
// is on) the navigator keeps out of the way: the same keys steer.
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

namespace spin {

class Selectable;

class FocusNavigator {
public:
    // Registers the navigator with the frame loop, right after the input stage (idempotent).
    static void install();

    static Selectable* focused();
    // The controls the focus can go to now, in Tab order.
    static std::vector<Selectable*> controls();
    // Moves the focus (nullptr clears it); shows the ring when `showRing`.
    static void setFocus(Selectable* s, bool showRing = false);
    static bool ringVisible();
    // The next frame's keys and buttons are left to whoever waits for them (a
    // settings row binding a key): call it every frame of the wait.
    static void leaveKeysNextFrame();
    // The ring's rectangle in screen pixels (empty while hidden).
    static Rect ringRect();
};

} // namespace spin
