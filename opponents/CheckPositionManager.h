#pragma once
// The race-position keeper of a level scene. Only what the view setup writes
// is here; positions and plates are completed by their own feature later.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Transform;

class CheckPositionManager : public Component {
public:
    // Set when created.
    static inline Ref<CheckPositionManager> instance;

    Ref<Transform> player; // the player's top; written by the player's creation, not used here

    void awake() override { instance = this; }
};

} // namespace spin
