#include "player/ConfettiShower.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace spin {

// Its own sequence, so the shower never shifts the game's random draws.
float ConfettiShower::random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    return static_cast<float>(rng_ >> 40) / static_cast<float>(1u << 24);
}

void ConfettiShower::onEnable() {
    rng_ = seed != 0 ? seed : 0x9E3779B97F4A7C15ull;
    origin_ = transform().position();
    // Sideways and ahead as the effect faces, kept level so the cards fall straight down.
    Vec3 ahead = transform().forward();
    ahead.y = 0;
    ahead_ = math::length(ahead) > 1e-3f ? math::normalized(ahead) : Vec3(0, 0, 1);
    right_ = Vec3(ahead_.z, 0, -ahead_.x);
    // Each card is launched when its wait ends, so the work of the launches
    // is spread over the launch window rather than all in this frame.
    flights_.assign(pieces.size(), Flight{});
    for (std::size_t i = 0; i < flights_.size(); ++i) {
        flights_[i].wait = range(0, launchWindow);
        if (Transform* card = pieces[i].get()) card->setLocalScale(Vec3(0)); // unseen until it leaves
    }
}

void ConfettiShower::launch(Flight& f) {
    f.position = origin_ + right_ * range(-1.5f, 1.5f) + ahead_ * range(0, 2.5f);
    f.velocity = Vec3(0, range(upSpeedMin, upSpeedMax), 0) + right_ * range(-sideSpeed, sideSpeed) +
                 ahead_ * range(0, sideSpeed);
    f.axis = math::normalized(Vec3(range(-1, 1), range(-1, 1), range(-1, 1)) + Vec3(0.01f, 0, 0));
    f.base = math::euler(range(0, 360), range(0, 360), range(0, 360));
    f.spin = range(spinMin, spinMax) * (random01() < 0.5f ? -1.0f : 1.0f);
    f.angle = 0;
    f.swayPhase = range(0, 2 * math::pi);
    f.swayRate = range(2.5f, 5.0f);
    f.waiting = false;
}

void ConfettiShower::update() {
    const float dt = Time::deltaTime;
    for (std::size_t i = 0; i < flights_.size() && i < pieces.size(); ++i) {
        Transform* card = pieces[i].get();
        if (!card) continue;
        Flight& f = flights_[i];
        if (f.waiting) {
            f.wait -= dt;
            if (f.wait > 0) continue;
            launch(f);
            card->setLocalScale(Vec3(1));
        }
        // Rising, a card slows under gravity and loses its sideways push;
        // falling, it drifts down slowly and flutters from side to side.
        f.velocity.y = std::max(f.velocity.y - gravity * dt, -fallSpeed);
        const float keep = std::max(0.0f, 1 - 1.2f * dt);
        f.velocity.x *= keep;
        f.velocity.z *= keep;
        f.swayPhase += f.swayRate * dt;
        const float sway = f.velocity.y < 0 ? swayAmount * std::sin(f.swayPhase) : 0;
        f.position += (f.velocity + right_ * sway) * dt;
        f.angle += f.spin * dt;
        card->setPositionAndRotation(f.position, math::angleAxis(f.angle, f.axis) * f.base);
        if (f.velocity.y < 0 && f.position.y < origin_.y - relaunchDepth) launch(f);
    }
}

int ConfettiShower::cardsInFlight() const {
    int n = 0;
    for (std::size_t i = 0; i < flights_.size(); ++i) n += flights_[i].waiting ? 0 : 1;
    return n;
}

} // namespace spin
