#pragma once
// The road's glow flash on a jump pad. Only the flag the jump pad sets is
// here; the flash itself is completed by its own feature later.
#include "platform/core/Component.h"
#include "platform/core/Statics.h"

namespace spin {

class MatColorChangeScript : public Component {
public:
    // Set by the jump pad; the road flashes and clears it.
    static inline Static<bool> jumpFlag{false};
};

} // namespace spin
