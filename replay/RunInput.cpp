/*
 * Stands between the game and the real input, so one set of calls serves live play and replays.
 * startFrame() must run before the frame's reads: it clears or fills frame_, which the recorder
 * stores when the frame ends.
 */
#include "replay/RunInput.h"

#include "platform/input/Input.h"
#include "platform/window/Application.h"

namespace spin {

void RunInput::startFrame(const FrameInput* replayed) {
    replayed_ = replayed;
    frame_ = FrameInput{};
    if (replayed) {
        frame_.dt = replayed->dt;
        frame_.steer = replayed->steer;
        frame_.flags = replayed->flags;
    }
}

float RunInput::steering(float padValue) {
    if (replayed_) return frame_.steer;
    frame_.steer = padValue;
    return padValue;
}

namespace {
// Live: the real input's value, noted for the recorder. Replaying: the frame's.
bool readFlag(FrameInput& frame, bool replaying, std::uint8_t bit, bool live) {
    if (replaying) return (frame.flags & bit) != 0;
    // Set but not cleared within a frame, so one true read marks the frame and a replay then
    // answers true to each read in it.
    if (live) frame.flags |= bit;
    return live;
}
} // namespace

bool RunInput::pointerDown() {
    return readFlag(frame_, replaying(), PointerDown, !replaying() && Input::pointerDown());
}

bool RunInput::pauseRequested() {
    return readFlag(frame_, replaying(), PauseAsked, !replaying() && Input::pauseRequested());
}

bool RunInput::spaceDown() {
    return readFlag(frame_, replaying(), SpaceDown, !replaying() && Input::keyDown(SDL_SCANCODE_SPACE));
}

bool RunInput::focused() {
    return !readFlag(frame_, replaying(), Unfocused, !replaying() && !Application::isFocused);
}

} // namespace spin
