#pragma once
// ALSA prints its own diagnostics straight to stderr (a machine without a
// sound card gets a screenful at start-up). This routes them into the
// game's log as normal lines instead, so the terminal shows only what matters.

namespace spin {

// Installs the routing if the ALSA library is present; harmless otherwise.
void routeAlsaMessagesToLog();

} // namespace spin
