#include <gtest/gtest.h>

#include "../ui/UiFixture.h"
#include "platform/input/SteeringTarget.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

using namespace uitest;
using EventLog = std::vector<std::string>;

namespace {
// The steering pad as the game's component reads it: a drag sets the value to the
// event's horizontal movement times the sensitivity, a frame without one resets it.
class PadProbe : public Component, public PointerDownHandler, public PointerUpHandler, public DragHandler {
public:
    float speed = 3;
    float horizontalValue = 0;
    bool isPressed = false;
    bool isDragged = false;
    std::vector<float> perFrame; // the value each frame's update saw

    void onPointerDown(const PointerEvent&) override { isPressed = true; }
    void onPointerUp(const PointerEvent&) override {
        isPressed = false;
        horizontalValue = 0;
    }
    void onDrag(const PointerEvent& e) override {
        isDragged = true;
        horizontalValue = e.delta.x * speed;
    }
    void update() override {
        if (!isDragged) horizontalValue = 0;
        isDragged = false;
        perFrame.push_back(horizontalValue);
    }
};
} // namespace

class InputTest : public UiTest {
protected:
    RectTransform* padRect = nullptr;
    Recorder* pad = nullptr;
    PadProbe* probe = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        padRect = box("pad", {0, -400}, {1080, 800});
        pad = record(padRect);
        probe = padRect->gameObject().addComponent<PadProbe>();
        padRect->gameObject().addComponent<SteeringTarget>();
        // A button covering part of the pad: steering reaches the pad all the same.
        box("pause", {0, -400}, {200, 200});
    }
    static void hold(SDL_Scancode k) { Input::injectKeyDown(k); }
    static void letGo(SDL_Scancode k) { Input::injectKeyUp(k); }
};

TEST_F(InputTest, KeysSteerThroughTheSamePathAsAFinger) {
    // A finger on the pad, moved 16 pixels right in each of two frames, then lifted.
    const Vec2 p = at({-300, -400});
    Input::injectPointerDown(p, 0);
    frame();
    Input::injectPointerMove(p + Vec2(16, 0), 0);
    frame();
    Input::injectPointerMove(p + Vec2(32, 0), 0);
    frame();
    Input::injectPointerUp(p + Vec2(32, 0), 0);
    frame();
    const EventLog finger = takeLog();
    const std::vector<Vec2> fingerDrags = pad->drags;
    pad->drags.clear();

    // The right arrow held for two frames: pressed with the first.
    Input::map().steerPixelsPerFrame = 16;
    hold(SDL_SCANCODE_RIGHT);
    frame();
    frame();
    letGo(SDL_SCANCODE_RIGHT);
    frame();
    EXPECT_EQ(takeLog(), finger);
    EXPECT_EQ(pad->drags, fingerDrags);
    EXPECT_EQ(fingerDrags, (std::vector<Vec2>{{16, 0}, {16, 0}}));
    EXPECT_EQ(pad->last.pointerId, EventSystem::steeringPointer);

    // What the pad's owner reads: 16 x 3 while the key is held, 0 once let go.
    probe->perFrame.clear();
    hold(SDL_SCANCODE_A);
    frame();
    frame();
    letGo(SDL_SCANCODE_A);
    frame();
    frame();
    EXPECT_EQ(probe->perFrame, (std::vector<float>{-48, -48, 0, 0}));
    EXPECT_FALSE(probe->isPressed);
}

TEST_F(InputTest, GamepadStickSteersByItsDeflectionPastTheDeadZone) {
    int id = Input::injectGamepadAdded();
    frame();
    ASSERT_EQ(Input::gamepadCount(), 1);
    struct Step {
        float axis;
        float drag; // expected horizontal movement this frame; 0 for none
    } steps[] = {
        {0.1f, 0},    // inside the 0.25 dead zone
        {-1.0f, -16}, // full left
        {0.625f, 8},  // half way between the dead zone and full right
        {0.0f, 0},    // back at rest: the pointer lets go
    };
    for (const Step& s : steps) {
        pad->drags.clear();
        Input::injectGamepadAxis(id, SDL_CONTROLLER_AXIS_LEFTX, s.axis);
        frame();
        if (s.drag == 0) {
            EXPECT_TRUE(pad->drags.empty()) << s.axis;
        } else {
            ASSERT_EQ(pad->drags.size(), 1u) << s.axis;
            EXPECT_NEAR(pad->drags[0].x, s.drag, 1e-4f) << s.axis;
        }
    }
    EXPECT_EQ(takeLog().back(), "pad.exit");
    EXPECT_FALSE(EventSystem::isPressed(EventSystem::steeringPointer));

    // Pulling the pad out mid-steer lets go of the pad as well.
    Input::injectGamepadButton(id, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    frame();
    EXPECT_TRUE(probe->isPressed);
    Input::injectGamepadRemoved(id);
    frame();
    EXPECT_EQ(Input::gamepadCount(), 0);
    EXPECT_FALSE(probe->isPressed);
}

// SDL's own virtual game controller, plugged in and out while the game runs:
// the same hot-plug, axis and button events a real pad sends.
TEST_F(InputTest, AGamepadPluggedInThroughSdlSteersAndPauses) {
    ASSERT_TRUE(Input::openDevices());
    auto pump = [] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Input::handleEvent(e);
        frame();
    };
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    pump();
    EXPECT_EQ(Input::gamepadCount(), 1);

    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    pump();
    EXPECT_NEAR(Input::gamepadAxis(0, SDL_CONTROLLER_AXIS_LEFTX), -1, 1e-4f);
    ASSERT_FALSE(pad->drags.empty());
    EXPECT_NEAR(pad->drags.back().x, -16, 1e-3f);

    int pauses = 0;
    Subscription paused = Input::onPause().subscribe([&] { ++pauses; });
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
    pump();
    EXPECT_EQ(pauses, 1);

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    pump();
    EXPECT_EQ(Input::gamepadCount(), 0);
    EXPECT_FALSE(probe->isPressed) << "unplugging mid-steer lets go of the pad";
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(InputTest, SteeringNeedsAnActiveTargetAndOpposingKeysCancel) {
    hold(SDL_SCANCODE_LEFT);
    hold(SDL_SCANCODE_D);
    frame();
    EXPECT_EQ(Input::steering(), 0.0f);
    EXPECT_TRUE(pad->drags.empty());
    letGo(SDL_SCANCODE_LEFT);
    frame();
    EXPECT_EQ(Input::steering(), 1.0f);
    EXPECT_EQ(pad->drags.size(), 1u);

    padRect->gameObject().setActive(false); // the home view hides the pad
    frame();
    EXPECT_EQ(Input::steering(), 1.0f) << "the action is still read";
    EXPECT_EQ(pad->drags.size(), 1u);
    EXPECT_FALSE(EventSystem::isPressed(EventSystem::steeringPointer));
}

TEST_F(InputTest, EscapeAndStartAskForAPauseOncePerPress) {
    int pauses = 0;
    Subscription paused = Input::onPause().subscribe([&] { ++pauses; });
    hold(SDL_SCANCODE_ESCAPE);
    frame();
    EXPECT_TRUE(Input::pauseRequested());
    frame();
    EXPECT_FALSE(Input::pauseRequested()) << "holding it asks once";
    letGo(SDL_SCANCODE_ESCAPE);
    frame();
    // Down and up between two frames still counts.
    hold(SDL_SCANCODE_ESCAPE);
    letGo(SDL_SCANCODE_ESCAPE);
    frame();
    EXPECT_TRUE(Input::pauseRequested());
    int id = Input::injectGamepadAdded();
    Input::injectGamepadButton(id, SDL_CONTROLLER_BUTTON_START, true);
    frame();
    EXPECT_TRUE(Input::gamepadButton(0, SDL_CONTROLLER_BUTTON_START));
    EXPECT_EQ(pauses, 3);
}

TEST_F(InputTest, TheKeyTableCanBeChanged) {
    Input::map().unbind(Action::SteerRight);
    Input::map().bind({Action::SteerRight, BindingKind::Key, SDL_SCANCODE_L});
    hold(SDL_SCANCODE_D);
    frame();
    EXPECT_EQ(Input::steering(), 0.0f);
    letGo(SDL_SCANCODE_D);
    hold(SDL_SCANCODE_L);
    frame();
    EXPECT_EQ(Input::steering(), 1.0f);
    EXPECT_EQ(Input::map().bindingsOf(Action::SteerRight).size(), 1u);
    Input::map().resetDefaults();
    EXPECT_EQ(Input::map().bindings(), InputMap::defaults());
}

TEST_F(InputTest, KeysReportPressedHeldAndReleasedFrames) {
    hold(SDL_SCANCODE_SPACE);
    frame();
    EXPECT_TRUE(Input::keyDown(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(Input::key(SDL_SCANCODE_SPACE));
    frame();
    EXPECT_FALSE(Input::keyDown(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(Input::key(SDL_SCANCODE_SPACE));
    letGo(SDL_SCANCODE_SPACE);
    frame();
    EXPECT_TRUE(Input::keyUp(SDL_SCANCODE_SPACE));
    EXPECT_FALSE(Input::key(SDL_SCANCODE_SPACE));
    frame();
    EXPECT_FALSE(Input::keyUp(SDL_SCANCODE_SPACE));
}

TEST_F(InputTest, WindowEventsTakeThePointerPath) {
    int clicks = 0;
    auto* button = box("button", {0, 480}, {300, 300}); // screen centre (540, 1440)
    Subscription clicked = button->gameObject().addComponent<Button>()->onClick.subscribe([&] { ++clicks; });

    // A finger: SDL gives 0..1 from the top-left corner.
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    e.tfinger.touchId = 1;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    Input::handleEvent(e);
    // SDL's mouse copy of the same touch must not press a second time.
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    copy.button.x = 540;
    copy.button.y = 480;
    Input::handleEvent(copy);
    frame();
    EXPECT_EQ(Input::pointerPosition(), Vec2(540, 1440));
    EXPECT_EQ(Input::touchCount(), 1);
    e.type = SDL_FINGERUP;
    Input::handleEvent(e);
    frame();
    EXPECT_EQ(clicks, 1);

    // The mouse, in window pixels from the top (no window here: one to one).
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 540;
    m.button.y = 480;
    Input::handleEvent(m);
    m.type = SDL_MOUSEBUTTONUP;
    Input::handleEvent(m);
    frame();
    EXPECT_EQ(clicks, 2);

    // Keys and text.
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    Input::handleEvent(k);
    frame();
    EXPECT_EQ(Input::steering(), 1.0f);
    k.type = SDL_KEYUP;
    Input::handleEvent(k);
    frame();
    EXPECT_EQ(Input::steering(), 0.0f);
}

TEST_F(InputTest, TypedTextReachesTheFocusedFieldAndKeepsItsKeysFromSteering) {
    auto* rt = box("name", {0, 600}, {400, 80});
    auto* field = rt->gameObject().addComponent<InputField>();
    tap(at({0, 600}));
    ASSERT_TRUE(field->isFocused());
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::snprintf(t.text.text, sizeof t.text.text, "%s", "ad");
    Input::handleEvent(t);
    hold(SDL_SCANCODE_D); // the D that typed the d
    frame();
    EXPECT_EQ(field->text(), "ad");
    EXPECT_EQ(Input::steering(), 0.0f) << "typing is no steering";
    EXPECT_TRUE(pad->drags.empty());
}
