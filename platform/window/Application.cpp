/*
 * Times frames with the performance counter and delays the end of those that finish early.
 * beginFrame() must run before endFrame(), which measures from the start it stored.
 */
#include "platform/window/Application.h"

#include <SDL.h>

namespace spin {

float FramePacer::beginFrame() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    float dt = 1.0f / 60.0f;
    if (last_ != 0) dt = static_cast<float>(static_cast<double>(now - last_) / freq);
    last_ = now;
    frameStart_ = now;
    return dt;
}

void FramePacer::endFrame(int target, bool vsync, int refreshRate) {
    if (target <= 0) return;
    // The buffer swap already holds frames to the refresh rate here, so waiting as well could miss
    // a refresh.
    if (vsync && target >= refreshRate) return;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double budget = 1.0 / target;
    // Sleep most of the remainder, then spin the last millisecond: SDL_Delay
    // may oversleep by a scheduler tick.
    while (true) {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / freq;
        const double left = budget - spent;
        if (left <= 0) return;
        // With 10.5 ms left this sleeps 9 ms; at 2 ms or less the loop only polls the counter.
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
    }
}

} // namespace spin
