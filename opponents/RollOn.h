#pragma once
// The dash volume of an opponent. Only the class-level flags the player's
// top reads are here; the dash is completed by its own feature later.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

namespace spin {

class RollOn : public Component {
public:
    // The most recently created RollOn.
    static inline Ref<RollOn> instance;
    // A dash happened less than 0.7 s of game time ago.
    static inline Static<bool> oppRollOnFlag{false};

    bool rollFlag = false; // dashed: on its way off the track

    void awake() override {
        instance = this;
        oppRollOnFlag = false;
    }
};

} // namespace spin
