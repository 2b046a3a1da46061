#pragma once
// Process-wide game flags. The component itself has no behaviour; it only
// marks the scene that carries the flags. They outlive scene loads.
#include "platform/core/Component.h"
#include "platform/core/Statics.h"

namespace spin {

class GlobalValues : public Component {
public:
    // A run is on the road; only the home/gameplay switches change it.
    static inline Static<bool> gameStarted{false};
    // Music allowed; read by the sound manager when it starts.
    static inline Static<bool> isMusic{true};
    // Sound effects allowed; read by the sound manager when it starts.
    static inline Static<bool> isSound{true};
    // Set by the pause button, cleared by continue, home and restart.
    static inline Static<bool> isPaused{false};
};

} // namespace spin
