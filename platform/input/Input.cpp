/*
 * Turns SDL events and injected ones into pointer, key, gamepad and action state that is brought
 * up to date once per frame. handleEvent() and the inject functions queue RawEvents;
 * InputSystem::beginFrame() applies them in arrival order, passing pointer, wheel and text input
 * on to EventSystem and the focused InputField as it goes. The queries read the one shared
 * InputState, so an event shows in them only after the next beginFrame(). Actions, the pause event
 * and the steering drag come last, worked out from the state that the whole batch left behind.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/input/SteeringTarget.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Screen.h"

namespace spin {
namespace {
// Marks that no pointer is primary. Finger slots start at 0 and injected fingers are never
// negative, so INT_MIN cannot be mistaken for one of them.
constexpr int noPointer = INT_MIN;
constexpr int maxFingers = 10;
constexpr int actionCount = static_cast<int>(Action::Count);

// One queued input. Which fields count depends on type. Text is not held here: the event carries
// an offset and length into InputState::text, which must therefore outlive the event.
struct RawEvent {
    enum Type : std::uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        Wheel,
        KeyDown,
        KeyUp,
        Text,
        PadAdded,
        PadRemoved,
        PadAxis,
        PadButton,
        FocusLost
    };
    Type type;
    int id = 0;    // pointer, scancode or pad
    int code = 0;  // pad axis or button
    Vec2 value{0}; // position, wheel movement, axis value in x, button state in x
    bool repeat = false;
    std::uint32_t textBegin = 0, textLength = 0;
    // Set for PadAdded from a real device. apply() either hands it to the new Pad or closes it as
    // a duplicate.
    SDL_GameController* handle = nullptr;
};

// The handle is closed by hand, in closePads() or on PadRemoved. Pad has no destructor for it, so
// erasing an entry without closing it first would leave the controller open.
struct Pad {
    int id = 0;
    SDL_GameController* handle = nullptr; // null for simulated pads
    std::array<float, SDL_CONTROLLER_AXIS_MAX> axis{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> button{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> pressed{}; // went down this frame
};

struct PendingMove {
    int id;
    Vec2 position;
};

// Two kinds of state live here. held, button and primary last until an event changes them; down,
// up, pressed, primaryDown and primaryUp describe a single frame and are cleared at the start of
// beginFrame().
struct InputState {
    std::vector<RawEvent> queue;
    std::string text;
    std::array<bool, SDL_NUM_SCANCODES> held{}, down{}, up{};
    std::array<bool, SDL_NUM_SCANCODES> consumed{}; // went down while a text input had the focus
    std::vector<PendingMove> moves;
    std::vector<Pad> pads;
    std::array<SDL_FingerID, maxFingers> fingers{};
    std::array<bool, maxFingers> fingerUsed{};
    std::vector<int> pointersDown; // pointers held, in the order they went down
    // The pointer that pointerHeld() and pointerPosition() follow: the first to go down and, once
    // that is released, the one held longest among the rest.
    int primary = noPointer;
    bool primaryDown = false, primaryUp = false;
    Vec2 primaryPosition{0};
    Vec2 mousePosition{0};       // where the wheel scrolls
    int nextSimulatedPad = -100; // SDL's instance ids are never negative
    std::array<bool, actionCount> actionHeld{}, actionPressed{};
    bool steerHeld = false;
    bool rumbleEnabled = true;
    Ref<GameObject> steerOn;
    InputMap map;
    Event<> pause;
    InputState() {
        queue.reserve(256);
        text.reserve(256);
        moves.reserve(16);
        pointersDown.reserve(16);
        pads.reserve(8);
    }
};

// Clearing the list along with the handles keeps a second call from closing the same controller
// twice.
void closePads(InputState& s) {
    for (Pad& p : s.pads)
        if (p.handle) SDL_GameControllerClose(p.handle);
    s.pads.clear();
}

// Made on first use, which also registers the reset exactly once. The reset must close the pads
// before it assigns a fresh InputState, because the assignment would drop the handles unclosed.
// The object itself stays in place, so references taken from here survive a reset and then see
// default contents.
InputState& state() {
    static InputState s;
    static const bool registered = [] {
        Statics::registerReset([] {
            closePads(s);
            s = InputState{};
        });
        return true;
    }();
    (void)registered;
    return s;
}

class InputSystem : public System {
public:
    void beginFrame() override;
};

// Installing here means that the first event, injected or real, is enough to register the system
// that will apply it.
void push(RawEvent e) {
    Input::install();
    state().queue.push_back(e);
}

Pad* findPad(int id) {
    for (Pad& p : state().pads)
        if (p.id == id) return &p;
    return nullptr;
}

// Window coordinates (origin top-left, y down) to screen pixels (origin lower-left).
// The window keeps Screen's sizes true (SDL's own can be wrong, see WindowSize.h).
Vec2 fromWindow(std::uint32_t, float x, float y) {
    // Example: a 1600 x 1200 screen in an 800 x 600 window gives factors of 2, so the window point
    // (100, 50) becomes (200, 1200 - 100) = (200, 1100).
    const float sx = static_cast<float>(Screen::width()) / static_cast<float>(Screen::windowWidth());
    const float sy = static_cast<float>(Screen::height()) / static_cast<float>(Screen::windowHeight());
    return {x * sx, static_cast<float>(Screen::height()) - y * sy};
}

// Small ids for SDL's finger ids; -1 when more fingers are down than tracked.
int fingerSlot(SDL_FingerID f, bool claim) {
    // A known finger keeps its slot. Only a finger going down may claim a new one, so when an
    // eleventh finger finds no slot, its later motion and release are ignored as well, even if a
    // slot has come free by then.
    auto& s = state();
    for (int i = 0; i < maxFingers; ++i)
        if (s.fingerUsed[i] && s.fingers[i] == f) return i;
    if (!claim) return -1;
    for (int i = 0; i < maxFingers; ++i)
        if (!s.fingerUsed[i]) {
            s.fingerUsed[i] = true;
            s.fingers[i] = f;
            return i;
        }
    return -1;
}

// Delivers the waiting move of one pointer ahead of its press, release or scroll, so that
// EventSystem sees them in the order they happened. apply() keeps at most one move per pointer, so
// the search can stop at the first match.
void flushMove(int id) {
    auto& moves = state().moves;
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (moves[i].id == id) {
            EventSystem::pointerMove(id, moves[i].position, id != Input::mouse);
            moves.erase(moves.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void flushMoves() {
    auto& moves = state().moves;
    for (const PendingMove& m : moves) EventSystem::pointerMove(m.id, m.position, m.id != Input::mouse);
    moves.clear();
}

// Keys without an editing role give nullopt; typed characters reach the field as Text events
// instead.
std::optional<EditKey> editKeyFor(int scancode) {
    switch (scancode) {
    case SDL_SCANCODE_BACKSPACE: return EditKey::Backspace;
    case SDL_SCANCODE_DELETE: return EditKey::Delete;
    case SDL_SCANCODE_LEFT: return EditKey::Left;
    case SDL_SCANCODE_RIGHT: return EditKey::Right;
    case SDL_SCANCODE_HOME: return EditKey::Home;
    case SDL_SCANCODE_END: return EditKey::End;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return EditKey::Submit;
    case SDL_SCANCODE_ESCAPE: return EditKey::Cancel;
    default: return std::nullopt;
    }
}

// After the window loses focus the releases may never arrive, so keys and pointers are let go
// here. Waiting moves are dropped, not delivered, and freeing the finger slots makes later motion
// of those fingers go unnoticed until they press again. Pad state is left as it is.
void letGoOfEverything(InputState& s) {
    for (int k = 0; k < SDL_NUM_SCANCODES; ++k)
        if (s.held[k]) {
            s.held[k] = false;
            s.up[k] = true;
        }
    s.moves.clear();
    EventSystem::releaseAll();
    if (s.primary != noPointer) s.primaryUp = true;
    s.primary = noPointer;
    s.fingerUsed = {};
    s.pointersDown.clear();
}

void apply(const RawEvent& e) {
    auto& s = state();
    switch (e.type) {
    case RawEvent::PointerDown:
        flushMove(e.id);
        if (e.id == Input::mouse) s.mousePosition = e.value;
        EventSystem::pointerDown(e.id, e.value, e.id != Input::mouse);
        // A pointer reported down twice is listed once, which keeps touchCount() right.
        if (std::find(s.pointersDown.begin(), s.pointersDown.end(), e.id) == s.pointersDown.end())
            s.pointersDown.push_back(e.id);
        if (s.primary == noPointer) {
            s.primary = e.id;
            s.primaryDown = true;
            s.primaryPosition = e.value;
        }
        break;
    case RawEvent::PointerMove: {
        // Moves are merged per pointer: mouse moves to x = 10, 20 and 30 with no press, release or
        // scroll between them reach EventSystem as a single move to 30.
        auto it = std::find_if(s.moves.begin(), s.moves.end(), [&](const PendingMove& m) { return m.id == e.id; });
        if (it != s.moves.end())
            it->position = e.value;
        else
            s.moves.push_back({e.id, e.value});
        if (e.id == Input::mouse) s.mousePosition = e.value;
        // While nothing is held the mouse still moves the primary position, so hovering can be
        // read. A second finger does not disturb it.
        if (e.id == s.primary || (s.primary == noPointer && e.id == Input::mouse)) s.primaryPosition = e.value;
        break;
    }
    case RawEvent::PointerUp:
        flushMove(e.id);
        if (e.id == Input::mouse) s.mousePosition = e.value;
        EventSystem::pointerUp(e.id, e.value, e.id != Input::mouse);
        std::erase(s.pointersDown, e.id);
        // Example: fingers 0 and 1 are down and 0 lifts. primary becomes 1 and primaryUp stays
        // false. When 1 lifts too, primaryUp is set and pointerHeld() turns false in the same
        // frame.
        if (e.id == s.primary) {
            // Another finger still down takes over; the gesture ends with the last one.
            s.primary = s.pointersDown.empty() ? noPointer : s.pointersDown.front();
            s.primaryUp = s.pointersDown.empty();
            if (s.pointersDown.empty()) s.primaryPosition = e.value;
        }
        break;
    case RawEvent::Wheel:
        flushMove(Input::mouse);
        EventSystem::scroll(Input::mouse, s.mousePosition, e.value);
        break;
    case RawEvent::KeyDown: {
        // The focus is read before the key is handed over, because editing may end it. A Return
        // that submits the field still counts as consumed below and does not also trigger an
        // action.
        InputField* field = EventSystem::focused();
        if (field)
            if (auto k = editKeyFor(e.id)) field->editKey(*k);
        // Auto-repeat stops here, after the edit key: holding Backspace goes on deleting, but
        // yields only one keyDown().
        if (e.repeat) break;
        if (!s.held[e.id]) s.down[e.id] = true;
        s.held[e.id] = true;
        s.consumed[e.id] = field != nullptr;
        break;
    }
    case RawEvent::KeyUp:
        // A key already let go by a focus loss gives no second keyUp() when its real release
        // arrives late.
        if (s.held[e.id]) s.up[e.id] = true;
        s.held[e.id] = false;
        s.consumed[e.id] = false;
        break;
    case RawEvent::Text:
        if (InputField* field = EventSystem::focused())
            field->insertText(std::string_view(s.text).substr(e.textBegin, e.textLength));
        break;
    case RawEvent::PadAdded:
        if (findPad(e.id)) {
            if (e.handle) SDL_GameControllerClose(e.handle); // reported twice (present at start-up, then added)
            break;
        }
        s.pads.push_back(Pad{e.id, e.handle, {}, {}, {}});
        Log::info(std::string("Gamepad connected: ") +
                  (e.handle && SDL_GameControllerName(e.handle) ? SDL_GameControllerName(e.handle) : "simulated"));
        break;
    case RawEvent::PadRemoved:
        if (Pad* p = findPad(e.id)) {
            if (p->handle) SDL_GameControllerClose(p->handle);
            std::erase_if(s.pads, [&](const Pad& q) { return q.id == e.id; });
            Log::info("Gamepad disconnected");
        }
        break;
    case RawEvent::PadAxis:
        // The pad may have gone while the event waited, and the code indexes an array, so both are
        // checked. The clamp is needed because the lowest SDL value, -32768 / 32767, lies just
        // below -1.
        if (Pad* p = findPad(e.id); p && e.code >= 0 && e.code < SDL_CONTROLLER_AXIS_MAX)
            p->axis[static_cast<std::size_t>(e.code)] = math::clamp(e.value.x, -1.0f, 1.0f);
        break;
    case RawEvent::PadButton:
        if (Pad* p = findPad(e.id); p && e.code >= 0 && e.code < SDL_CONTROLLER_BUTTON_MAX) {
            auto b = static_cast<std::size_t>(e.code);
            bool on = e.value.x != 0;
            // pressed stays set for the frame even if the release follows in the same batch;
            // button then reads false while the press is still seen.
            if (on && !p->button[b]) p->pressed[b] = true;
            p->button[b] = on;
        }
        break;
    case RawEvent::FocusLost: letGoOfEverything(s); break;
    }
}

// Rescales what lies beyond the dead zone so that the value starts from 0 instead of jumping. With
// a dead zone of 0.2, 0.15 gives 0 and 0.6 gives 0.4 / 0.8 = 0.5. Negative input gives 0, which
// lets bindingValue() pick one half of an axis by its sign.
float deadZoned(float v) {
    float dz = state().map.deadZone;
    return v <= dz ? 0.0f : math::clamp01((v - dz) / (1 - dz));
}

// Gives 0 to 1 for one binding, taking the strongest pad when several are connected. Codes out of
// range read as 0.
float bindingValue(const Binding& b) {
    auto& s = state();
    float v = 0;
    switch (b.kind) {
    case BindingKind::Key:
        // A key that went down in a text field stays without effect until it is released and
        // pressed again, even if the field loses the focus meanwhile.
        if (b.code >= 0 && b.code < SDL_NUM_SCANCODES && s.held[b.code] && !s.consumed[b.code]) v = 1;
        break;
    case BindingKind::PadButton:
        for (const Pad& p : s.pads)
            if (b.code >= 0 && b.code < SDL_CONTROLLER_BUTTON_MAX && p.button[static_cast<std::size_t>(b.code)]) v = 1;
        break;
    case BindingKind::PadAxisNegative:
    case BindingKind::PadAxisPositive: {
        if (b.code < 0 || b.code >= SDL_CONTROLLER_AXIS_MAX) break;
        // For a negative binding an axis at -0.8 becomes 0.8 before the dead zone is applied,
        // while +0.8 becomes -0.8 and counts as 0.
        float sign = b.kind == BindingKind::PadAxisNegative ? -1.0f : 1.0f;
        for (const Pad& p : s.pads) v = std::max(v, deadZoned(sign * p.axis[static_cast<std::size_t>(b.code)]));
        break;
    }
    }
    return v;
}

// A press that came and went within one frame still counts as pressed.
bool bindingPressed(const Binding& b) {
    auto& s = state();
    if (b.kind == BindingKind::Key)
        return b.code >= 0 && b.code < SDL_NUM_SCANCODES && s.down[b.code] && !s.consumed[b.code];
    if (b.kind == BindingKind::PadButton)
        for (const Pad& p : s.pads)
            if (b.code >= 0 && b.code < SDL_CONTROLLER_BUTTON_MAX && p.pressed[static_cast<std::size_t>(b.code)])
                return true;
    return false;
}

// An action is held from a value of 0.5 and pressed when it crosses that mark. Key and button
// presses are added on their own: a key that went down and up within one batch has value 0, so
// actionHeld is false but actionPressed is true. A second bound key going down also counts as a
// press while the first is held.
void updateActions() {
    auto& s = state();
    for (int a = 0; a < actionCount; ++a) {
        bool was = s.actionHeld[a];
        bool now = Input::actionValue(static_cast<Action>(a)) >= 0.5f;
        bool pressed = now && !was;
        for (const Binding& b : s.map.bindings())
            if (static_cast<int>(b.action) == a && bindingPressed(b)) pressed = true;
        s.actionHeld[a] = now;
        s.actionPressed[a] = pressed;
    }
}

// Holds the steering pointer on the marked element while a steering input is
// deflected, dragging it by the deflection each frame; lets go when it returns
// to rest or the element changes.
void driveSteering() {
    auto& s = state();
    float steer = Input::steering();
    SteeringTarget* marker = SteeringTarget::current();
    GameObject* target = marker ? &marker->gameObject() : nullptr;
    // Release comes before press, so a change of element while steering is handled in one frame:
    // the old element gets its pointer up, then the code below presses the new one and drags it.
    // Without a marker target is null, which also ends the hold.
    if (s.steerHeld && (steer == 0 || target != s.steerOn.get())) {
        EventSystem::pointerUpOn(EventSystem::steeringPointer);
        s.steerHeld = false;
        s.steerOn.reset();
    }
    if (steer == 0 || !target) return;
    if (!s.steerHeld) {
        EventSystem::pointerDownOn(EventSystem::steeringPointer, *target);
        s.steerHeld = true;
        s.steerOn = target;
    }
    // The drag is repeated each frame, so deflection sets speed: 0.5 with 8 pixels per frame moves
    // the pointer 4 pixels every frame.
    EventSystem::pointerDragOn(EventSystem::steeringPointer, {steer * s.map.steerPixelsPerFrame, 0});
}

// The order matters. Last frame's edges are cleared before new events set theirs, and actions are
// computed after the whole batch, so they never see half of it.
void InputSystem::beginFrame() {
    auto& s = state();
    s.down = {};
    s.up = {};
    s.primaryDown = s.primaryUp = false;
    for (Pad& p : s.pads) p.pressed = {};
    // Events may queue more input (a handler injecting a key); that waits for the next frame.
    const std::size_t n = s.queue.size();
    for (std::size_t i = 0; i < n; ++i) apply(s.queue[i]);
    // Moves not already forced out by a press, release or scroll are sent now, so each pointer's
    // final position is known before steering runs.
    flushMoves();
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(n));
    // Text events left for the next frame hold offsets into this buffer, so it can only be emptied
    // once no event waits.
    if (s.queue.empty()) s.text.clear();
    updateActions();
    // Raised after all actions are updated, so a handler that asks for another action gets this
    // frame's answer.
    if (s.actionPressed[static_cast<int>(Action::Pause)]) s.pause.raise();
    driveSteering();
}

void pushPointer(RawEvent::Type type, Vec2 p, int id) {
    push({type, id, 0, p});
}

// The offset is taken before the append. An empty buffer gives "ab" offset 0 and length 2; a
// following "c" gets offset 2 and length 1.
void pushText(std::string_view utf8) {
    auto& s = state();
    RawEvent e{RawEvent::Text};
    e.textBegin = static_cast<std::uint32_t>(s.text.size());
    e.textLength = static_cast<std::uint32_t>(utf8.size());
    s.text.append(utf8);
    push(e);
}
} // namespace

// The flag is set before the two calls below, so a nested install() returns at once instead of
// adding the system twice.
void Input::install() {
    static InputSystem system;
    static bool installed = false; // systems outlive Engine::reset, so this does too
    if (installed) return;
    installed = true;
    Engine::addSystem(&system, -100);
    FocusNavigator::install();
}

// May be called repeatedly: once the subsystem is up it just returns true. On failure the rest of
// the input keeps working without pads.
bool Input::openDevices() {
    install();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::error(std::string("Gamepads unavailable: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Input::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int code = e.key.keysym.scancode;
        // Scancode 0 means an unknown key. apply() indexes its key arrays without a check, so the
        // range has to be enforced here, as the inject functions do too.
        if (code <= 0 || code >= SDL_NUM_SCANCODES) return;
        RawEvent r{e.type == SDL_KEYDOWN ? RawEvent::KeyDown : RawEvent::KeyUp, code};
        r.repeat = e.key.repeat != 0;
        push(r);
        return;
    }
    case SDL_TEXTINPUT: pushText(e.text.text); return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; SDL's mouse copies of them are dropped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
        pushPointer(e.type == SDL_MOUSEBUTTONDOWN ? RawEvent::PointerDown : RawEvent::PointerUp,
                    fromWindow(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                    mouse);
        return;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        pushPointer(RawEvent::PointerMove,
                    fromWindow(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                    mouse);
        return;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        // SDL marks wheels with reversed direction; undoing that gives both kinds the same sign.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        push({RawEvent::Wheel, mouse, 0, Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip});
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The counterpart of the mouse check: touch events that SDL makes from the mouse are
        // dropped, so a click is not counted twice.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
        int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (slot < 0) return;
        // The slot is freed now, while the queued release still carries its number. A new finger
        // may reuse the slot in the same batch, since its press is queued behind that release.
        if (e.type == SDL_FINGERUP) state().fingerUsed[static_cast<std::size_t>(slot)] = false;
        // Finger coordinates run from 0 to 1 with y down. At a height of 1000, y = 0.25 becomes
        // 0.75 * 1000 = 750 from the bottom.
        Vec2 p{e.tfinger.x * static_cast<float>(Screen::width()),
               (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
        RawEvent::Type t = e.type == SDL_FINGERDOWN ? RawEvent::PointerDown
                           : e.type == SDL_FINGERUP ? RawEvent::PointerUp
                                                    : RawEvent::PointerMove;
        pushPointer(t, p, slot);
        return;
    }
    case SDL_CONTROLLERDEVICEADDED: {
        // For this event alone which is a device index; the other controller events carry the
        // instance id. The id is therefore read from the opened controller, so that later events
        // find the pad.
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c) {
            Log::error(std::string("Gamepad could not be opened: ") + SDL_GetError());
            return;
        }
        RawEvent r{RawEvent::PadAdded, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))};
        r.handle = c;
        push(r);
        return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: push({RawEvent::PadRemoved, e.cdevice.which}); return;
    case SDL_CONTROLLERAXISMOTION:
        push({RawEvent::PadAxis, e.caxis.which, e.caxis.axis, Vec2(static_cast<float>(e.caxis.value) / 32767.0f, 0)});
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        push({RawEvent::PadButton, e.cbutton.which, e.cbutton.button,
              Vec2(e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f, 0)});
        return;
    case SDL_WINDOWEVENT:
        // Sizes are the window's to keep (it has them before this runs).
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) push({RawEvent::FocusLost});
        return;
    default: return;
    }
}

bool Input::key(SDL_Scancode k) {
    return k > 0 && k < SDL_NUM_SCANCODES && state().held[k];
}
bool Input::keyDown(SDL_Scancode k) {
    return k > 0 && k < SDL_NUM_SCANCODES && state().down[k];
}
// Like keyDown(), but leaves out keys that were pressed while a text field had the focus.
bool Input::keyDownFree(SDL_Scancode k) {
    return keyDown(k) && !state().consumed[k];
}
bool Input::keyUp(SDL_Scancode k) {
    return k > 0 && k < SDL_NUM_SCANCODES && state().up[k];
}

// A tap that begins and ends in one batch makes both pointerDown() and pointerUp() true while
// pointerHeld() is false, so code that waits for held alone misses it.
bool Input::pointerDown() {
    return state().primaryDown;
}
bool Input::pointerHeld() {
    return state().primary != noPointer;
}
bool Input::pointerUp() {
    return state().primaryUp;
}
Vec2 Input::pointerPosition() {
    return state().primaryPosition;
}
// The mouse shares the list of held pointers and is taken out: the mouse button and two fingers
// give 3 - 1 = 2.
int Input::touchCount() {
    const auto& d = state().pointersDown;
    return static_cast<int>(d.size()) - static_cast<int>(std::count(d.begin(), d.end(), Input::mouse));
}

int Input::gamepadCount() {
    return static_cast<int>(state().pads.size());
}

// index is the position in connection order, not the pad id. When the first pad is removed, the
// second becomes index 0.
bool Input::gamepadButton(int index, SDL_GameControllerButton b) {
    auto& pads = state().pads;
    if (index < 0 || index >= static_cast<int>(pads.size()) || b < 0 || b >= SDL_CONTROLLER_BUTTON_MAX) return false;
    return pads[static_cast<std::size_t>(index)].button[static_cast<std::size_t>(b)];
}

bool Input::gamepadButtonDown(SDL_GameControllerButton b) {
    if (b < 0 || b >= SDL_CONTROLLER_BUTTON_MAX) return false;
    for (const Pad& p : state().pads)
        if (p.pressed[static_cast<std::size_t>(b)]) return true;
    return false;
}

float Input::gamepadAxis(int index, SDL_GameControllerAxis a) {
    auto& pads = state().pads;
    if (index < 0 || index >= static_cast<int>(pads.size()) || a < 0 || a >= SDL_CONTROLLER_AXIS_MAX) return 0;
    return pads[static_cast<std::size_t>(index)].axis[static_cast<std::size_t>(a)];
}

void Input::setRumbleEnabled(bool on) {
    state().rumbleEnabled = on;
}

// Reports what was pressed this frame as a binding for a, keys before pad buttons and the lowest
// code first. Axes are not considered, and keys typed into a text field do count. out is left
// untouched when the result is false.
bool Input::pressedBinding(Action a, Binding& out) {
    const InputState& s = state();
    for (int k = 1; k < SDL_NUM_SCANCODES; ++k)
        if (s.down[static_cast<std::size_t>(k)]) {
            out = {a, BindingKind::Key, k};
            return true;
        }
    for (const Pad& p : s.pads)
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            if (p.pressed[static_cast<std::size_t>(b)]) {
                out = {a, BindingKind::PadButton, b};
                return true;
            }
    return false;
}

// Passes on SDL's result: the number of mappings added, or -1 on an error.
int Input::addControllerMappings(const std::string& path) {
    return SDL_GameControllerAddMappingsFromFile(path.c_str());
}

// True when at least one pad accepted the effect. Simulated pads have no handle and are passed
// over. Strengths are clamped to 0 to 1 and scaled to 16 bits, so 0.5 becomes 32767; a negative
// duration counts as 0.
bool Input::rumble(float low, float high, int milliseconds) {
    if (!state().rumbleEnabled) return false;
    bool any = false;
    auto strength = [](float v) { return static_cast<Uint16>(math::clamp01(v) * 65535.0f); };
    for (const Pad& p : state().pads)
        if (p.handle && SDL_GameControllerRumble(p.handle, strength(low), strength(high),
                                                 static_cast<Uint32>(std::max(0, milliseconds))) == 0)
            any = true;
    return any;
}

InputMap& Input::map() {
    return state().map;
}

// The strongest binding wins; values are not added up, so two held keys for one action still give
// 1. An action without bindings gives 0.
float Input::actionValue(Action a) {
    float v = 0;
    for (const Binding& b : state().map.bindings())
        if (b.action == a) v = std::max(v, bindingValue(b));
    return v;
}

bool Input::action(Action a) {
    int i = static_cast<int>(a);
    return i >= 0 && i < actionCount && state().actionHeld[static_cast<std::size_t>(i)];
}

// Stays true for the whole frame, since actionPressed is only rewritten by the next
// updateActions().
bool Input::actionDown(Action a) {
    int i = static_cast<int>(a);
    return i >= 0 && i < actionCount && state().actionPressed[static_cast<std::size_t>(i)];
}

// Opposite inputs cancel: right at 1 and left at 0.25 give 0.75, and both at full give 0, which
// makes driveSteering() let go.
float Input::steering() {
    return math::clamp(actionValue(Action::SteerRight) - actionValue(Action::SteerLeft), -1.0f, 1.0f);
}

Event<>& Input::onPause() {
    return state().pause;
}

// Takes screen pixels with the origin at the lower left, as no window conversion is applied. A
// negative finger stands for the mouse.
void Input::injectPointerDown(Vec2 p, int finger) {
    pushPointer(RawEvent::PointerDown, p, finger < 0 ? mouse : finger);
}
void Input::injectPointerMove(Vec2 p, int finger) {
    pushPointer(RawEvent::PointerMove, p, finger < 0 ? mouse : finger);
}
void Input::injectPointerUp(Vec2 p, int finger) {
    pushPointer(RawEvent::PointerUp, p, finger < 0 ? mouse : finger);
}
void Input::injectWheel(Vec2 delta) {
    push({RawEvent::Wheel, mouse, 0, delta});
}

void Input::injectKeyDown(SDL_Scancode k) {
    if (k > 0 && k < SDL_NUM_SCANCODES) push({RawEvent::KeyDown, k});
}

void Input::injectKeyUp(SDL_Scancode k) {
    if (k > 0 && k < SDL_NUM_SCANCODES) push({RawEvent::KeyUp, k});
}

void Input::injectText(std::string_view utf8) {
    pushText(utf8);
}

// The id is returned at once, but the pad exists only after the next beginFrame(). Events injected
// for it meanwhile work, as they queue up behind its arrival. Ids count down from -100.
int Input::injectGamepadAdded() {
    int id = state().nextSimulatedPad--;
    push({RawEvent::PadAdded, id});
    return id;
}

void Input::injectGamepadRemoved(int id) {
    push({RawEvent::PadRemoved, id});
}

// Out-of-range values are clamped when the event is applied: 2.0 reads back as 1.0.
void Input::injectGamepadAxis(int id, SDL_GameControllerAxis a, float value) {
    push({RawEvent::PadAxis, id, a, Vec2(value, 0)});
}

void Input::injectGamepadButton(int id, SDL_GameControllerButton b, bool down) {
    push({RawEvent::PadButton, id, b, Vec2(down ? 1.0f : 0.0f, 0)});
}

// Goes through the queue like the rest, so input injected earlier is applied before everything is
// let go.
void Input::injectFocusLost() {
    push({RawEvent::FocusLost});
}

} // namespace spin
