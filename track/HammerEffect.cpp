#include "track/HammerEffect.h"
#include "replay/RunInput.h"

#include <SDL.h>

#include "platform/core/Settings.h"
#include "platform/input/Input.h"

namespace spin {

void HammerEffect::start() {
    // Down angles of the three swings; a swing whose flag is clear keeps its value.
    rotateAngleLeft = rotateLeft ? 88.0f : rotateAngleLeft;
    rotateAngleRight = rotateRight ? -88.0f : rotateAngleRight;
    rotateAngleForward = rotateForward ? -82.0f : rotateAngleForward;
    buildSwings();
    if (rotateLeft) startRoutine(HammerDownLeft());
    if (rotateRight) startRoutine(HammerDownRight());
    if (rotateForward) startRoutine(HammerDownRightForward());
}

void HammerEffect::buildSwings() {
    const Quat rest = eulerQ(0, 0, 0);
    left_ = {Swing{rest, eulerQ(0, 0, rotateAngleLeft), endTime, 1.2f},
             Swing{eulerQ(0, 0, rotateAngleLeft), rest, ReverseEndTime, 0.5f}};
    right_ = {Swing{rest, eulerQ(0, 0, rotateAngleRight), endTime, 1.2f},
              Swing{eulerQ(0, 0, rotateAngleRight), rest, ReverseEndTime, 0.5f}};
    forward_ = {Swing{rest, eulerQ(rotateAngleForward, 0, 0), endTime, 1.2f},
                Swing{eulerQ(rotateAngleForward, 0, 0), rest, ReverseEndTime, 0}};
}

void HammerEffect::update() {
    // A developer's extra swing on Space: off unless the setting asks for it,
    // since a desktop player would set it off by accident.
    if (Settings::current().hammerSwingOnSpace && RunInput::spaceDown()) startRoutine(HammerDownLeft());
}

Routine HammerEffect::HammerDownLeft() {
    return playSwings(handle, left_, 0, true);
}
Routine HammerEffect::ReverseHammerDownLeft() {
    return playSwings(handle, left_, 1, true);
}
Routine HammerEffect::HammerDownRight() {
    return playSwings(handle, right_, 0, true);
}
Routine HammerEffect::ReverseHammerDownRight() {
    return playSwings(handle, right_, 1, true);
}
Routine HammerEffect::HammerDownRightForward() {
    return playSwings(handle, forward_, 0, false);
}
Routine HammerEffect::ReverseHammerDownRightForward() {
    return playSwings(handle, forward_, 1, false);
}

} // namespace spin
