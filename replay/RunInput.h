#pragma once
// The input a run reads, in one place, so that a run can be recorded and played
// again: the steering value, the taps that throw props, the pause asked for by
// keys and pads, the hammer test key and the window's focus. Live, each reads
// the real input (and the recorder notes what was read); in a replay each
// gives back what the recorded frame read, and the real input is not looked at.
#include "replay/RunFile.h"

namespace spin {

class RunInput {
public:
    // The movement controller's steering value, given the steering pad's.
    static float steering(float padValue);
    static bool pointerDown();
    static bool pauseRequested();
    static bool spaceDown();
    static bool focused();

    // The recorder's side: what this frame read so far, and the frame a replay gives.
    static FrameInput& frame() { return frame_; }
    static void startFrame(const FrameInput* replayed);
    static bool replaying() { return replayed_ != nullptr; }

private:
    static inline FrameInput frame_;
    static inline const FrameInput* replayed_ = nullptr;
};

} // namespace spin
