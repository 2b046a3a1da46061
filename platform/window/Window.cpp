#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/ui/Screen.h"
#include "platform/window/WindowSize.h"

namespace spin {
namespace {
constexpr const char* noDisplayHelp =
    "no display to open a window on (set DISPLAY or WAYLAND_DISPLAY, or run with --headless)";

// The video drivers worth trying: the desktop ones whose display is named in
// the environment. SDL would otherwise fall back to its invisible offscreen
// driver and the game would run in a window nobody can see. A driver named
// in SDL_VIDEODRIVER is the player's own choice and is left alone.
bool chooseVideoDrivers() {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) return true;
    std::string list;
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (x11 && *x11) list = "x11";
    // With both displays named the list is "x11,wayland", so X11 is tried first.
    if (wayland && *wayland) list += list.empty() ? "wayland" : ",wayland";
    if (list.empty()) return false;
    // The hint must be set before the video subsystem starts, since that is when SDL picks its
    // driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
    return true;
}
} // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, WindowError* error, std::string* message) {
    auto fail = [&](WindowError e, std::string text) -> std::unique_ptr<Window> {
        if (error) *error = e;
        if (message) *message = std::move(text);
        return nullptr;
    };
    if (error) *error = WindowError::None;
    // Desktop compositors are left running while the game plays.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!chooseVideoDrivers())
        return fail(WindowError::NoDisplay, std::string("cannot open a window: ") + noDisplayHelp);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(WindowError::NoDisplay,
                    std::string("cannot open a window: ") + SDL_GetError() + "; " + noDisplayHelp);

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn into the renderer's own targets; the window's buffer
    // only receives the finished picture, so it needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // A window larger than the display cannot be seen whole and costs memory for
    // nothing (16384 x 16384 took gigabytes and seconds a frame): fit it.
    int width = options.width, height = options.height;
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(0, &display) == 0 && display.w > 0 && display.h > 0 &&
        (width > display.w || height > display.h)) {
        Log::warning("window: " + std::to_string(width) + " x " + std::to_string(height) +
                     " is larger than the display (" + std::to_string(display.w) + " x " + std::to_string(display.h) +
                     "); using " + std::to_string(std::min(width, display.w)) + " x " +
                     std::to_string(std::min(height, display.h)));
        width = std::min(width, display.w);
        height = std::min(height, display.h);
    }
    std::unique_ptr<Window> w(new Window());
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
        std::string why = SDL_GetError();
        w.reset();
        return fail(WindowError::NoOpenGL, "cannot create an OpenGL window: " + why);
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        std::string why = SDL_GetError();
        w.reset();
        return fail(WindowError::NoOpenGL, "OpenGL 3.3 core is not available on this display (" + why +
                                               "); update the graphics driver, or run with --headless");
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    if (epoxy_gl_version() < 33) {
        int v = epoxy_gl_version();
        w.reset();
        return fail(WindowError::NoOpenGL, "OpenGL 3.3 core is not available (the driver offers " +
                                               std::to_string(v / 10) + "." + std::to_string(v % 10) +
                                               "); update the graphics driver, or run with --headless");
    }
    w->fullscreen_ = options.fullscreen;
    w->setVsync(options.vsync);
    w->refreshSizes();
    // The renderer draws into targets of the drawable's size; GL caps those.
    GLint maxTarget = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxTarget);
    if (maxTarget > 0 && (w->drawableW_ > maxTarget || w->drawableH_ > maxTarget)) {
        Log::info("window: the driver draws at most " + std::to_string(maxTarget) +
                  " pixels across; the window is made smaller");
        SDL_SetWindowSize(w->window_, std::min(width, maxTarget), std::min(height, maxTarget));
        w->refreshSizes();
    }
    return w;
}

Window::~Window() {
    // The context goes before its window, and the video subsystem last, since both belong to it.
    // The null checks matter when open() gives up halfway.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Tries adaptive vsync, then plain vsync, then none, because a driver may refuse the first two.
// swapMode_ records the mode that was settled on, which may differ from the one asked for. The
// interval belongs to the current GL context.
void Window::setVsync(bool on) {
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        swapMode_ = SwapMode::Immediate;
        return;
    }
    // Adaptive vsync tears a late frame instead of waiting a whole refresh for it.
    if (SDL_GL_SetSwapInterval(-1) == 0) {
        swapMode_ = SwapMode::Adaptive;
    } else if (SDL_GL_SetSwapInterval(1) == 0) {
        swapMode_ = SwapMode::VSync;
    } else {
        SDL_GL_SetSwapInterval(0);
        swapMode_ = SwapMode::Immediate;
    }
}

// Returns 60 when the display cannot be found or reports no rate, so callers always get a positive
// number.
int Window::refreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void Window::refreshSizes() {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    // Where the display server can be asked, its answer is the truth: an X
    // window has one pixel per point.
    int w = 0, h = 0;
    if (serverWindowSize(window_, w, h) && (w != drawableW_ || h != drawableH_)) {
        windowW_ = drawableW_ = w;
        windowH_ = drawableH_ = h;
    }
    if (drawableW_ < 1) drawableW_ = 1;
    if (drawableH_ < 1) drawableH_ = 1;
    Screen::setSize(drawableW_, drawableH_);
    Screen::setWindowSize(windowW_, windowH_);
}

void Window::setIcon(const std::uint8_t* rgba, int w, int h) {
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return; // a missing icon is only cosmetic
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void Window::setFullscreen(bool on) {
    // On failure the flag keeps its old value, so it goes on matching the real window and the next
    // toggle asks for the right mode.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::error(std::string("cannot switch full screen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    refreshSizes();
}

void Window::setSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    refreshSizes();
}

bool Window::pumpEvents() {
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: keepRunning = false; break;
        case SDL_WINDOWEVENT:
            // Every event that may come with a new size: the layout follows the size the window has.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                refreshSizes();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                focused_ = true;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                focused_ = false;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
                setFullscreen(!fullscreen_);
                continue; // the window's own key
            }
            break;
        default: break;
        }
        if (onEvent) onEvent(e);
    }
    return keepRunning;
}

void Window::waitEvents(int ms) {
    SDL_WaitEventTimeout(nullptr, ms);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

std::string Window::glDescription() const {
    // glGetString() can return null, for instance without a current context, and a std::string
    // must not be built from null.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
}

} // namespace spin
