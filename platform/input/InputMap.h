#pragma once
// The one table that says which keys, gamepad buttons and stick directions
// drive each action. A settings screen can change it at run time.
#include <SDL.h>

#include <vector>

namespace spin {

enum class Action { SteerLeft, SteerRight, Pause, Count };

enum class BindingKind {
    Key,             // a keyboard scancode
    PadButton,       // an SDL_GameControllerButton
    PadAxisNegative, // an SDL_GameControllerAxis pushed toward its minimum
    PadAxisPositive  // ... toward its maximum
};

struct Binding {
    Action action;
    BindingKind kind;
    int code;
    bool operator==(const Binding&) const = default;
};

class InputMap {
public:
    InputMap() : bindings_(defaults()) {}

    // Arrows and A/D steer, Esc and the Android back key pause; on a gamepad the
    // left stick and the d-pad steer and Start or B pauses.
    static std::vector<Binding> defaults();

    // Esc always pauses, which also closes the screen on top: a way out of
    // every screen that no rebinding can take away.
    static constexpr Binding fixedWayOut{Action::Pause, BindingKind::Key, SDL_SCANCODE_ESCAPE};

    const std::vector<Binding>& bindings() const { return bindings_; }
    // Replaces the table; the fixed way out stays in it.
    void setBindings(std::vector<Binding> b);
    void resetDefaults() { bindings_ = defaults(); }
    // Adds a binding (a duplicate is ignored).
    void bind(Binding b);
    // Removes every binding of an action but the fixed way out.
    void unbind(Action a);
    // The bindings of one action, in table order.
    std::vector<Binding> bindingsOf(Action a) const;

    // Stick deflection (0..1) below which an axis counts as at rest.
    float deadZone = 0.25f;
    // Screen pixels of drag per frame produced by a fully held steering input.
    // Per frame rather than per second: the steering pad turns each drag's
    // movement into a speed, so a fixed movement per frame steers at the same
    // speed whatever the frame rate.
    float steerPixelsPerFrame = 16;

private:
    std::vector<Binding> bindings_;
};

} // namespace spin
