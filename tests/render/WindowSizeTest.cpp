// The size the game lays out for is the size the window has. Under Xvfb no
// window manager runs, so a full-screen request is never granted while SDL
// reports the desktop's size; the layout must follow the window that is there.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSize.h"

using namespace spin;

namespace {
struct Size {
    int w = 0, h = 0;
};

Size serverSize() {
    Size s;
    serverWindowSize(SDL_GL_GetCurrentWindow(), s.w, s.h);
    return s;
}
} // namespace

TEST(WindowSize, FullScreenTogglesAndResizesLayOutForTheSizeTheWindowReallyHas) {
    WindowOptions wo;
    wo.width = 540;
    wo.height = 960;
    wo.vsync = false;
    std::string why;
    std::unique_ptr<Window> window = Window::open(wo, nullptr, &why);
    ASSERT_TRUE(window) << why;
    if (serverSize().w == 0) GTEST_SKIP() << "not an X display: its size events are SDL's own";
    Canvas* canvas = Canvas::create("Canvas");

    struct Step {
        const char* what;
        bool fullscreen;
        Size resize; // {0, 0}: none
    } steps[] = {
        {"full screen on", true, {}}, {"full screen off", false, {}}, {"on again", true, {}},
        {"off again", false, {}},     {"resized", false, {300, 900}},
    };
    for (const Step& s : steps) {
        if (s.resize.w > 0)
            window->setSize(s.resize.w, s.resize.h);
        else
            window->setFullscreen(s.fullscreen);
        window->pumpEvents();
        const Size real = serverSize();
        EXPECT_EQ(window->drawableWidth(), real.w) << s.what;
        EXPECT_EQ(window->drawableHeight(), real.h) << s.what;
        EXPECT_EQ(Screen::width(), real.w) << s.what;
        EXPECT_EQ(Screen::height(), real.h) << s.what;
        Canvas::updateLayouts();
        const Rect r = canvas->rectTransform().worldBounds();
        EXPECT_NEAR(r.width, static_cast<float>(real.w), 0.5f) << s.what << ": the canvas covers the window";
        EXPECT_NEAR(r.height, static_cast<float>(real.h), 0.5f) << s.what;
    }
    // A plain resize is granted with or without a window manager.
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(Screen::height(), 900);
    Engine::reset();
}
