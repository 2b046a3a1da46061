/*
 * Polls the clock before each frame's wait, so a zero delay ends without waiting.
 */
#include "core/StaticRoutine.h"

#include "platform/core/Time.h"

namespace spin {

Routine StaticRoutine::WaitForRealTime(float delay) {
    const float start = Time::realtimeSinceStartup();
    while (Time::realtimeSinceStartup() < start + delay) co_await nextFrame();
}

} // namespace spin
