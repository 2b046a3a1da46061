#pragma once
// The size of the drawable area in pixels. The window sets it when it opens and
// whenever it is resized; headless runs keep the portrait reference size.
// Interface coordinates in screen space have their origin at the lower-left
// corner with y pointing up, in pixels.
#include <cstdint>

namespace spin {

class Screen {
public:
    static int width();
    static int height();
    // Dots per inch as the platform reports it (96 when unknown).
    static float dpi();
    // Sets the drawable size; sizes below 1 pixel are raised to 1.
    static void setSize(int width, int height);
    // The window's size in the points its pointer events use (the pixel size
    // until a window sets it; smaller on high-DPI screens).
    static int windowWidth();
    static int windowHeight();
    static void setWindowSize(int width, int height);
    static void setDpi(float dpi);
    // Grows by one at every change of size, so that caches can tell they are stale.
    static std::uint32_t version();
};

} // namespace spin
