#pragma once
// The boss dash volume. Only the class-level flags the player's top reads
// and writes are here; the fight is completed by its own feature later.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

namespace spin {

class BossFight : public Component {
public:
    // Set when created.
    static inline Ref<BossFight> instance;
    // The boss has been killed and is flying off.
    static inline Static<bool> bossDiedFlag{false};
    // Request to show the damage bar, raised at the end of the camera introduction.
    static inline Static<bool> damageBarFlag{false};

    void awake() override { instance = this; }
};

} // namespace spin
