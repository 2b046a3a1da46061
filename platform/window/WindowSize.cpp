#include "platform/window/WindowSize.h"

#include <SDL.h>
#include <SDL_loadso.h>
#include <SDL_syswm.h>

namespace spin {

bool serverWindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // SDL loads the X library itself; asking for the function keeps the game
    // free of a link to it (and runs on machines without X at all).
    using GetAttributes = Status (*)(Display*, ::Window, XWindowAttributes*);
    static const GetAttributes getAttributes = [] {
        void* lib = SDL_LoadObject("libX11.so.6");
        return lib ? reinterpret_cast<GetAttributes>(SDL_LoadFunction(lib, "XGetWindowAttributes")) : nullptr;
    }();
    XWindowAttributes attributes;
    if (!getAttributes || !getAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
    if (attributes.width < 1 || attributes.height < 1) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

} // namespace spin
