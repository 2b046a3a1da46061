#pragma once
// Confetti for a level complete: small cards that burst up from the object's
// place, tumble about their own axes, flutter down at a slow drift and, once
// below their launch point, go up again while the object stays active. The
// cards are meshes built by the scene as the object's children; the shower
// only moves and turns them, so every card keeps its colour. Flights are
// kept in storage sized once per activation: no allocation per frame.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace spin {

class Transform;

class ConfettiShower : public Component {
public:
    std::vector<Ref<Transform>> pieces; // the cards, set in the scene
    float upSpeedMin = 7;               // launch speed up, drawn per card
    float upSpeedMax = 13;
    float sideSpeed = 4;     // sideways and forward launch speed, at most
    float gravity = 9;       // pull while a card still rises
    float fallSpeed = 2.2f;  // the slow drift down once it falls
    float swayAmount = 1.4f; // sideways flutter while falling
    float spinMin = 240;     // degrees per second about the card's own axis
    float spinMax = 720;
    float launchWindow = 1.2f; // cards leave over this many seconds at first
    float relaunchDepth = 2;   // how far below the launch point a card goes before it goes up again
    std::uint32_t seed = 0;    // 0: fixed per run from the object

    void onEnable() override;
    void update() override;

    // Cards launched and not yet waiting for their first launch.
    int cardsInFlight() const;

private:
    struct Flight {
        Vec3 position{0};
        Vec3 velocity{0};
        Vec3 axis{0, 1, 0};
        Quat base{1, 0, 0, 0};
        float spin = 0, angle = 0;
        float swayPhase = 0, swayRate = 0;
        float wait = 0;      // seconds before the card leaves
        bool waiting = true; // not launched yet
    };

    void launch(Flight& f);
    float random01();
    float range(float lo, float hi) { return lo + (hi - lo) * random01(); }

    std::vector<Flight> flights_;
    Vec3 origin_{0}, right_{1, 0, 0}, ahead_{0, 0, 1};
    std::uint64_t rng_ = 0;
};

} // namespace spin
