#pragma once
// On the player's top: keeps the starting roads leapfrogging ahead of the top
// in the home view, and moves the chain to the gameplay start on Play.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace spin {

class Collider;
class Transform;

class SartingRoadsLooper : public Component {
public:
    // The most recently created looper.
    static inline Ref<SartingRoadsLooper> instance;
    // Length of one starting road piece.
    static constexpr float roadLength = 656.5f;

    std::vector<Ref<Transform>> startingRoads; // the chain, in order
    float startPointOnZ = 4000;                // world z of the first piece at the start
    int currentRoadIndex = 0;                  // piece the top is on
    int nextRoadIndex = 1;                     // piece after it
    int lastRoadIndex = 0;                     // piece furthest ahead
    bool transpositioning = false;             // a piece was just moved; further moves wait

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onTriggerEnter(Collider& other) override;

    // Moves the current and next pieces around the gameplay start at z.
    void jumpToGameplay(float bikeStartPointZ);

private:
    Routine endTranspositioning();
    int wrap(int index) const;
};

} // namespace spin
