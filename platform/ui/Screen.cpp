/*
 * Holds one process-wide record of the drawable size, window size and dots per inch, read and
 * written through static accessors. A real change in pixel size raises the version, while window
 * size and dpi changes leave it alone.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/core/Statics.h"

namespace spin {
namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 96;
    int windowWidth = 0; // 0: as many points as pixels
    int windowHeight = 0;
    std::uint32_t version = 1;
};
ScreenState& screen() {
    static ScreenState s;
    static const bool registered = [] {
        // The count goes on across a reset instead of returning to 1, so a cache that remembers an
        // old number can't mistake the default sizes for the ones it saw.
        Statics::registerReset([] { s = ScreenState{.version = s.version + 1}; });
        return true;
    }();
    (void)registered;
    return s;
}
} // namespace

int Screen::width() {
    return screen().width;
}
int Screen::height() {
    return screen().height;
}
float Screen::dpi() {
    return screen().dpi;
}
std::uint32_t Screen::version() {
    return screen().version;
}

void Screen::setSize(int w, int h) {
    auto& s = screen();
    w = std::max(1, w);
    h = std::max(1, h);
    // Compared after the raise to 1, so setSize(0, 0) on a 1 x 1 screen changes nothing and keeps
    // the version.
    if (w == s.width && h == s.height) return;
    s.width = w;
    s.height = h;
    ++s.version;
}

int Screen::windowWidth() {
    return screen().windowWidth > 0 ? screen().windowWidth : screen().width;
}
int Screen::windowHeight() {
    return screen().windowHeight > 0 ? screen().windowHeight : screen().height;
}
void Screen::setWindowSize(int w, int h) {
    screen().windowWidth = std::max(1, w);
    screen().windowHeight = std::max(1, h);
}

void Screen::setDpi(float d) {
    screen().dpi = d > 0 ? d : 96;
}

} // namespace spin
