#pragma once
// The size the display server gives a window, asked of the server itself.
// Without a window manager a full-screen request is never granted, yet SDL
// takes it as done and reports the desktop's size from then on (and keeps it
// after the window goes back); the X server knows the window's real size.
struct SDL_Window;

namespace spin {

// The window's size in pixels as its X server has it; false on other drivers
// (whose size events SDL reports as they are) or when the server cannot say.
bool serverWindowSize(SDL_Window* window, int& width, int& height);

} // namespace spin
