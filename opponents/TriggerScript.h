#pragma once
// A volume near the opponents: on level 1 it holds the time scale at 1 while
// a dash is fresh and after it, and it makes the nearby opponents look
// worried as the player's top arrives.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class TriggerScript : public Component {
public:
    // The most recently created one.
    static inline Ref<TriggerScript> instance;

    bool resetTimeScaleFlag = false; // set 0.7 s after a dash; cleared by the next far volume

    void awake() override { instance = this; }
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onDestroy() override;
};

} // namespace spin
