#pragma once
// Keyboard, pointers and gamepads, turned into the interface's pointer events
// and the game's actions in stage 1 of the frame loop.
//
// The window's event pump hands every SDL event to handleEvent(); tests and
// the game harness call the inject functions instead. Both only queue: the
// input stage of the next frame applies the queue in order, so "pressed this
// frame" means pressed since the previous frame's input stage. Mouse and touch
// moves are merged per pointer within a frame, so each moving pointer makes
// one drag event per frame carrying its whole movement.
//
// Steering: the keys and gamepad stick of the steering actions hold a pointer
// down on the element marked with SteeringTarget and drag it sideways by
// InputMap::steerPixelsPerFrame per frame at full deflection, so the steering
// pad sees exactly what a finger would give it.
#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/input/InputMap.h"
#include "platform/math/Math.h"

namespace spin {

class Input {
public:
    static constexpr int mouse = -1;

    // Registers the input stage with the frame loop (idempotent; the calls below do it too).
    static void install();
    // Starts SDL's game controller subsystem so that pads present now or plugged in later
    // are seen; false, with one log line, when it cannot.
    static bool openDevices();
    // One window event: keys, text, mouse, touch, game controllers, window size and focus.
    static void handleEvent(const SDL_Event& e);

    static bool key(SDL_Scancode k);     // held
    static bool keyDown(SDL_Scancode k); // went down this frame
    static bool keyUp(SDL_Scancode k);   // went up this frame
    // Went down this frame and was not a key typed into a text field.
    static bool keyDownFree(SDL_Scancode k);

    // The primary pointer: the left mouse button, or the first finger down.
    static bool pointerDown();
    static bool pointerHeld();
    static bool pointerUp();
    static Vec2 pointerPosition();
    static int touchCount();

    // Connected gamepads in order of connection.
    static int gamepadCount();
    static bool gamepadButton(int index, SDL_GameControllerButton b);
    static float gamepadAxis(int index, SDL_GameControllerAxis a); // -1..1
    // A button went down this frame on any pad.
    static bool gamepadButtonDown(SDL_GameControllerButton b);
    // Rumbles every pad that can (0..1 for the low and high motors); false if none
    // did or rumble is switched off.
    static bool rumble(float low, float high, int milliseconds);
    static void setRumbleEnabled(bool on);
    // The first key or pad button that went down this frame, as a binding of
    // `a` (for "press a key to bind"); false when none did.
    static bool pressedBinding(Action a, Binding& out);
    // Adds SDL controller mappings from a text file in SDL's database format
    // (one controller a line); returns how many were added, -1 when unreadable.
    static int addControllerMappings(const std::string& path);

    static InputMap& map();
    // 0..1: the strongest of the action's bindings, dead zone applied to sticks.
    static float actionValue(Action a);
    // Held (value at least 0.5) and became held this frame.
    static bool action(Action a);
    static bool actionDown(Action a);
    // -1 (full left) .. 1 (full right).
    static float steering();
    // A pause was asked for this frame (Esc, the back key, gamepad Start).
    static bool pauseRequested() { return actionDown(Action::Pause); }
    // Raised in the input stage when a pause is asked for.
    static Event<>& onPause();

    // Headless input, in screen pixels with the origin at the lower-left corner.
    // `finger` -1 is the mouse; 0 and up are touch fingers.
    static void injectPointerDown(Vec2 p, int finger = mouse);
    static void injectPointerMove(Vec2 p, int finger = mouse);
    static void injectPointerUp(Vec2 p, int finger = mouse);
    static void injectWheel(Vec2 delta);
    static void injectKeyDown(SDL_Scancode k);
    static void injectKeyUp(SDL_Scancode k);
    static void injectText(std::string_view utf8);
    // A simulated gamepad; returns its id for the calls below.
    static int injectGamepadAdded();
    static void injectGamepadRemoved(int id);
    static void injectGamepadAxis(int id, SDL_GameControllerAxis a, float value);
    static void injectGamepadButton(int id, SDL_GameControllerButton b, bool down);
    // The window lost the focus: every key and pointer is let go.
    static void injectFocusLost();
};

} // namespace spin
