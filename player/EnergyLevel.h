#pragma once
// The energy bar over the player's top. Only the flag the run spine reads is
// here; the bar's drain, refill and time-out are completed by their own feature later.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

namespace spin {

class EnergyLevel : public Component {
public:
    // Never set.
    static inline Ref<EnergyLevel> instance;
    // The energy ran out in this scene: the game-over screen waits 4 s instead of 2.
    static inline Static<bool> energyTimeOut{false};
};

} // namespace spin
