#pragma once
// The game's one window and its OpenGL 3.3 core context, over SDL2.
//
// The window owns SDL's video subsystem and the GL context: open() brings
// both up or reports why not, the destructor takes both down. Sizes come in
// two units: the window size in screen points (what SDL's mouse events use)
// and the drawable size in pixels (what GL draws into and what Screen
// reports; larger on high-DPI screens). Input converts pointer positions.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace spin {

struct WindowOptions {
    std::string title = "Spin Rush";
    int width = 540;  // screen points
    int height = 960; // screen points
    bool resizable = true;
    bool fullscreen = false; // borderless at the desktop resolution
    bool hidden = false;     // tests and screenshots draw offscreen anyway
    bool vsync = true;
};

// Why a window could not be had; each maps to its own exit code in main.
enum class WindowError { None, NoDisplay, NoOpenGL };

// Vertical sync as it was granted.
enum class SwapMode { Immediate, VSync, Adaptive };

class Window {
public:
    // Opens the window with a GL 3.3 core context made current. On failure
    // returns nullptr and fills `error` with the reason and `message` with one
    // line a player can act on.
    static std::unique_ptr<Window> open(const WindowOptions& options, WindowError* error, std::string* message);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event: quit, resize, focus, F11; passes each on to
    // the input hook. Returns false once the player asked to quit.
    bool pumpEvents();
    // Blocks until an event arrives or `ms` pass (used while paused).
    void waitEvents(int ms);
    // Shows the frame just drawn.
    void swap();

    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    int width() const { return windowW_; }
    int height() const { return windowH_; }
    bool focused() const { return focused_; }
    bool fullscreen() const { return fullscreen_; }
    SwapMode swapMode() const { return swapMode_; }
    // Refresh rate of the window's display in Hz (60 when unknown).
    int refreshRate() const;

    // The picture the desktop shows for the window: w x h RGBA pixels, rows from the top.
    void setIcon(const std::uint8_t* rgba, int w, int h);
    // Borderless full screen at the desktop resolution, or back to the window.
    void setFullscreen(bool on);
    // Resizes the window (screen points).
    void setSize(int width, int height);
    // Asks for vsync; falls back from adaptive to plain vsync to none.
    void setVsync(bool on);

    // Receives every event after the window has handled it (set to the
    // input system's handler by main).
    std::function<void(const SDL_Event&)> onEvent;

    // The GL renderer string and version of the context (for the start-up line).
    std::string glDescription() const;

private:
    Window() = default;
    void refreshSizes();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int windowW_ = 0, windowH_ = 0;
    int drawableW_ = 0, drawableH_ = 0;
    bool focused_ = true;
    bool fullscreen_ = false;
    SwapMode swapMode_ = SwapMode::Immediate;
};

} // namespace spin
