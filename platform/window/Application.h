#pragma once
// Process-level switches the game asks of the platform, and the pacing of
// windowed frames. Headless runs ignore the frame-rate target: their frame
// time is fixed and they run as fast as they can.
#include <cstdint>

#include "platform/core/Statics.h"

namespace spin {

class Application {
public:
    // Frames per second the game asks for; 0 or less means "as the display refreshes".
    static inline Static<int> targetFrameRate{-1};
    // False while the window is in the background and play is paused for it.
    static inline Static<bool> isFocused{true};
    // What the player asked of the window; the windowed loop applies changes.
    static inline Static<bool> fullscreen{false};
    static inline Static<bool> vsync{true};
    // A cap on frames per second over the game's own target (0: none).
    static inline Static<int> frameRateCap{0};
    // The target the pacer holds frames to: the game's, lowered by the player's cap.
    static int pacedFrameRate() {
        const int game = targetFrameRate, cap = frameRateCap;
        if (cap <= 0) return game;
        return game <= 0 ? cap : (game < cap ? game : cap);
    }
};

// Measures real frame time and holds frames back to the frame-rate target.
// With vsync on and a target at or above the refresh rate it never waits.
class FramePacer {
public:
    // Seconds since the previous call (the first call returns 1/60).
    float beginFrame();
    // Waits until the frame has lasted 1/target seconds. `refreshRate` is the
    // display's, used to skip waiting when vsync already paces the frames.
    void endFrame(int target, bool vsync, int refreshRate);
    // Forgets the previous frame's start (after a pause), so the next frame
    // does not see the pause as its frame time.
    void restart() { last_ = 0; }

private:
    std::uint64_t last_ = 0;       // performance counter at the previous beginFrame
    std::uint64_t frameStart_ = 0; // performance counter at this frame's beginFrame
};

} // namespace spin
