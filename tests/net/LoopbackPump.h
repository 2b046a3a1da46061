#pragma once
// Runs frames of the fixed frame time while transfers to a loopback server
// finish. Between frames it waits on the transfers' sockets (not on a
// clock), for at most a few milliseconds.
#include <algorithm>
#include <chrono>

#include "platform/core/Engine.h"
#include "platform/net/Http.h"

namespace spin::testing {

struct PumpResult {
    bool done = false;  // the condition held before the deadline
    double seconds = 0; // wall time taken
    double longestFrameMs = 0;
    int frames = 0;
};

template <class F>
PumpResult pumpUntil(F done, double deadlineSeconds = 5.0) {
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    PumpResult r;
    while (!(r.done = done())) {
        if (std::chrono::duration<double>(Clock::now() - begin).count() > deadlineSeconds) break;
        const auto f0 = Clock::now();
        Engine::frame(1.0f / 60.0f);
        r.longestFrameMs =
            std::max(r.longestFrameMs, std::chrono::duration<double, std::milli>(Clock::now() - f0).count());
        ++r.frames;
        if (Http::activeCount() > 0) Http::waitForActivity(4);
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    return r;
}

// Lets the transfers already started reach the server and end, without
// running a frame (so the game starts no new ones meanwhile). False when some
// are still running at the deadline.
inline bool drainTransfers(double deadlineSeconds = 5.0) {
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    while (Http::activeCount() > 0) {
        if (std::chrono::duration<double>(Clock::now() - begin).count() > deadlineSeconds) return false;
        Http::poll();
        if (Http::activeCount() > 0) Http::waitForActivity(4);
    }
    return true;
}

// Runs `n` frames, serving transfers in between.
inline PumpResult pumpFrames(int n) {
    int left = n;
    return pumpUntil([&] { return left-- <= 0; }, 30.0);
}

} // namespace spin::testing
