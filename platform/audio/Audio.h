#pragma once
// Where the mixer's output goes, and the one mixer of the process.
//
// The SDL audio device is used when one opens. Otherwise (--headless,
// SDL's "dummy" driver, no driver or no device) a silent sink takes its
// place: at the start of every frame it moves every voice on by as many
// frames as the frame loop's real time (Time::realtimeSinceStartup) advanced
// (without summing them: nobody hears it), so a
// sound lasts the same real time with or without a device and headless runs
// repeat exactly. Either way one line is logged when the output opens.
#include <cstdint>

#include "platform/audio/Mixer.h"

namespace spin {

enum class AudioOutput : std::uint8_t {
    None,   // nothing open yet; the first sound opens the silent sink
    Device, // the SDL audio callback pulls from the mixer
    Silent, // the frame loop consumes samples in real time and discards them
    Manual, // the caller pulls with mixer().mix() (tests, offline rendering)
};

class Audio {
public:
    // Opens the sound device when `wantDevice`, falling back to the silent sink.
    // Closes whatever was open first. Logs one line saying which. An engine
    // reset closes the output and puts the volumes back to 1.
    static AudioOutput open(bool wantDevice);
    // Opens the manual output: nothing consumes samples but the caller.
    static void openManual();
    // Closes the output (the device's callback has returned when this does)
    // and drops every voice; volumes stay as set.
    static void close();
    static AudioOutput output();
    // Opens the silent sink if nothing is open; sources call it before playing.
    static void ensureOpen();

    static Mixer& mixer();
};

} // namespace spin
