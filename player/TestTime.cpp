/*
 * Moves its object by frame time; the frame that crosses endTime still moves in full, so the run
 * ends slightly late.
 */
#include "player/TestTime.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace spin {

void TestTime::update() {
    if (elapsed_ >= endTime) return;
    elapsed_ += Time::deltaTime;
    transform().translate(Vec3(0, 0, 5 * Time::deltaTime));
}

} // namespace spin
