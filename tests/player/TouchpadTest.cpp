// The steering pad through the real pointer path, its platform defaults, and
// the sensitivity panel with its stored value.
#include <gtest/gtest.h>

#include "core/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Device.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "player/Touchpad.h"
#include "player/TouchpadTweaking.h"

namespace playertest {

using namespace spin;

// A portrait screen with a pad 900 high, centred 400 below the middle of the canvas. The Image
// sits on the same object as the pad, and drags are injected as raw pointer input, not by calling
// the pad's handlers.
class TouchpadTest : public testing::Test {
protected:
    LogCapture log;
    Canvas* canvas = nullptr;
    Touchpad* pad = nullptr;

    void SetUp() override {
        Log::setQuiet(true);
        Prefs::close();
        Screen::setSize(1080, 1920);
        Input::install();
        canvas = Canvas::create("Canvas");
        RectTransform* area = RectTransform::create("Touchpad", &canvas->transform());
        area->setSizeDelta({1080, 900});
        area->setAnchoredPosition({0, -400});
        area->gameObject().addComponent<Image>();
        pad = area->gameObject().addComponent<Touchpad>();
    }
    void TearDown() override { Log::setQuiet(false); }

    static void frame() { Engine::runFrames(1); }
    // Layouts are brought up to date first, so the conversion to screen pixels uses the positions
    // set in SetUp.
    Vec2 padCentre() {
        Canvas::updateLayouts();
        return canvas->canvasToScreen({0, -400});
    }
};

TEST_F(TouchpadTest, ADragGivesItsPixelsTimesTheSensitivityForOneFrame) {
    // The first frame comes before the speed is set, because a pad takes its platform's default
    // when it starts and that would replace the 3.
    frame();
    pad->speed = 3;
    const Vec2 start = padCentre();
    Input::injectPointerDown(start);
    frame();
    EXPECT_TRUE(pad->IsPressed());
    Input::injectPointerMove(start + Vec2(12, 0));
    frame();
    // 12 pixels x 3.
    EXPECT_FLOAT_EQ(pad->HorizontalValue(), 36);
    frame();
    EXPECT_FLOAT_EQ(pad->HorizontalValue(), 0) << "a resting finger steers nothing";
    Input::injectPointerMove(start + Vec2(4, 0));
    frame();
    // The finger went from 12 back to 4, so the event carries -8 pixels, and -8 x 3 = -24.
    // Measured from the start point it would have been +12.
    EXPECT_FLOAT_EQ(pad->HorizontalValue(), -24) << "per-event movement, not a position";
    // Releasing the finger mid-drag drops the value to 0 straight away.
    Input::injectPointerMove(start + Vec2(30, 0));
    // Move and release fall in the same frame. The move alone would give 26 x 3 = 78, so the 0
    // shows that the release wins.
    Input::injectPointerUp(start + Vec2(30, 0));
    frame();
    EXPECT_FALSE(pad->IsPressed());
    EXPECT_FLOAT_EQ(pad->HorizontalValue(), 0);
}

TEST_F(TouchpadTest, PhonesStartWithTheirOwnSensitivity) {
    struct Case {
        DevicePlatform platform;
        float speed;
        const char* line;
    };
    const Case cases[] = {{DevicePlatform::IPhone, 5, "Touchpad : iPhone"},
                          {DevicePlatform::Android, 3, "Touchpad : Android"},
                          {DevicePlatform::Desktop, 1, nullptr}};
    for (const Case& c : cases) {
        Engine::reset();
        // Emptied for each platform, so the count below sees only this pad's line. A desktop pad
        // logs none.
        log.clear();
        Device::setPlatform(c.platform);
        auto* p = GameObject::create("Pad")->addComponent<Touchpad>();
        frame();
        EXPECT_EQ(p->speed, c.speed);
        EXPECT_EQ(log.count("Touchpad : "), c.line ? 1 : 0);
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line));
        }
    }
}

TEST_F(TouchpadTest, ThePanelStepsTheSensitivityByHalvesAndStoresIt) {
    auto* panel = GameObject::create("Panel")->addComponent<TouchpadTweaking>();
    panel->touchpad = pad;
    panel->touchpadText = RectTransform::create("Value", &canvas->transform())->gameObject().addComponent<Text>();
    frame();
    EXPECT_EQ(pad->speed, 3) << "a fresh install uses 3";
    // The argument -1 differs from the expected 3, so the 3 must come from the store.
    EXPECT_EQ(keys::touchpadValue.get(-1), 3) << "and stores it";
    EXPECT_TRUE(log.contains("Touchpad Final : 3"));
    // The handlers update text, store and pad directly; no frame runs between a press and its
    // checks.
    panel->IncreaseTouchpadValue();
    EXPECT_EQ(panel->touchpadText->text, "3.5");
    panel->IncreaseTouchpadValue();
    EXPECT_EQ(panel->touchpadText->text, "4");
    EXPECT_EQ(keys::touchpadValue.get(0), 4);
    EXPECT_EQ(pad->speed, 4);
    // Ten steps of 0.5 take 5 off the 4.
    for (int i = 0; i < 10; ++i) panel->DecreaseTouchpadValue();
    EXPECT_EQ(pad->speed, -1) << "no lower bound: the steering inverts";

    // The stored value is what the next scene's panel applies.
    auto* nextPad = GameObject::create("Pad")->addComponent<Touchpad>();
    // This panel is given no text to write to; the stored value must reach its pad all the same.
    GameObject::create("Panel")->addComponent<TouchpadTweaking>()->touchpad = nextPad;
    frame();
    EXPECT_EQ(nextPad->speed, -1);
}

} // namespace playertest
