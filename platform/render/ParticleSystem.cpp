/*
 * Emits, moves and retires particles. One list holds the enabled systems, which the drawer walks;
 * another holds every built system, so that storage can be reserved for disabled ones too. play()
 * rewinds the cycle, update() picks the clock, and simulate() moves the living before it emits, so
 * newborns first move in the next step. Rate, bursts and emit() all create particles through
 * spawn().
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace spin {
namespace {
std::vector<ParticleSystem*>& registry() {
    static std::vector<ParticleSystem*> list;
    return list;
}
// Every system that exists, enabled or not.
std::vector<ParticleSystem*>& built() {
    static std::vector<ParticleSystem*> list;
    return list;
}
constexpr float gravity = -9.81f;
} // namespace

ParticleSystem::ParticleSystem() {
    built().push_back(this);
    SceneManager::addWarmUp(&ParticleSystem::reserveAll);
}

ParticleSystem::~ParticleSystem() {
    std::erase(built(), this);
}

const std::vector<ParticleSystem*>& ParticleSystem::all() {
    return registry();
}

void ParticleSystem::reserveAll() {
    for (ParticleSystem* p : built()) p->reserveParticles();
}

void ParticleSystem::onEnable() {
    registry().push_back(this);
    if (playOnAwake) {
        // play() leaves living particles alone, so those from before the object was disabled are
        // removed here.
        clear();
        play();
    }
}

void ParticleSystem::onDisable() {
    std::erase(registry(), this);
}

void ParticleSystem::reserveParticles() {
    // A negative limit would become a huge number in the casts to std::size_t, here and in
    // spawn().
    maxParticles = std::max(maxParticles, 0);
    if (particles_.capacity() < static_cast<std::size_t>(maxParticles))
        particles_.reserve(static_cast<std::size_t>(maxParticles));
}

// The generator is seeded here, at first use, not at load: `seed` may be set
// between the two.
void ParticleSystem::reserveStorage() {
    reserveParticles();
    if (rng_ == 0) {
        const std::uint64_t base = seed != 0 ? seed : 0x9E3779B9u + handleIndex() * 7919u;
        // The low bit keeps the state nonzero: xorshift would stay at zero forever, and zero also
        // means "not seeded yet". A `seed` changed after this has no effect.
        rng_ = base * 0x9E3779B97F4A7C15ull | 1;
    }
}

void ParticleSystem::play() {
    reserveStorage();
    // simulate() walks the bursts with a single forward index, which needs them in time order.
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    time_ = 0;
    delayLeft_ = startDelay;
    emitDebt_ = 0;
    nextBurst_ = 0;
    emitting_ = true;
    paused_ = false;
    played_ = true;
}

void ParticleSystem::stop(bool clearParticles) {
    emitting_ = false;
    paused_ = false;
    if (clearParticles) clear();
}

bool ParticleSystem::isPlaying() const {
    // Particles from emit() alone do not count as playing, because only play() sets played_.
    return played_ && !paused_ && (emitting_ || !particles_.empty());
}

float ParticleSystem::random01() {
    // xorshift64*: small, fast, and independent of the game's generator.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits fit a float exactly, so the result can reach 0 but never 1.
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::emit(int count) {
    reserveStorage();
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
    if (particles_.size() >= static_cast<std::size_t>(maxParticles)) return;
    Particle p;
    Vec3 dir(0, 0, 1), pos(0);
    if (shape == EmitShape::Sphere) {
        // A uniform direction, at a uniform point of the ball along it.
        const float z = random01() * 2 - 1, a = random01() * 2 * math::pi;
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = Vec3(r * std::cos(a), r * std::sin(a), z);
        // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 lands at
        // half the radius, which encloses an eighth of the ball.
        pos = dir * (radius * std::cbrt(random01()));
    } else {
        const float spread = math::clamp(angle, 0.0f, 90.0f) * math::deg2rad;
        const float a = random01() * 2 * math::pi;
        const float d = radius * std::sqrt(random01());
        pos = Vec3(d * std::cos(a), d * std::sin(a), 0);
        // Tilt grows from the centre to the rim: with radius 0.5 and angle 25, a particle born
        // 0.25 out leans 12.5 degrees. A point source has no rim, so its tilt is drawn at random.
        const float tilt = spread * (radius > 0 ? d / radius : random01());
        dir = Vec3(std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a), std::cos(tilt));
    }
    p.velocity = dir * pick(startSpeed);
    p.position = pos;
    if (!simulationLocal) {
        const Transform& t = transform();
        p.position = t.transformPoint(pos);
        p.velocity = t.transformDirection(p.velocity);
    }
    // The floor keeps the drawer's age / lifetime from dividing by zero.
    p.lifetime = std::max(pick(startLifetime), 1e-3f);
    p.size = pick(startSize);
    p.rotation = pick(startRotation) * math::deg2rad;
    p.spin = pick(rotationSpeed) * math::deg2rad;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::update() {
    if (paused_ || (!emitting_ && particles_.empty())) return;
    simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    reserveStorage();
    // Age and move the living particles; the dead are swapped out.
    Vec3 fall(0, gravity * gravityModifier, 0);
    // Gravity is a world direction; turned into local space, it still pulls down when the system
    // is tilted.
    if (simulationLocal) fall = transform().inverseTransformDirection(fall);
    // The clamp stops strong drag from reversing motion: drag 5 over 0.3 s would otherwise give
    // -0.5.
    const float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle takes this slot and `i` stays put, so it is aged in this same
            // step. Order is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + fall * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    if (!emitting_) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Only the time past the delay emits: 0.1 s left and a step of 0.25 s leave 0.15 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    // Emission within this step, cycle by cycle (a long step may cross the end of one).
    const float cycle = std::max(duration, 1e-3f);
    while (dt > 0 && emitting_) {
        const float step = std::min(dt, cycle - time_);
        const float end = time_ + step;
        emitDebt_ += rateOverTime * step;
        // The fraction is carried over: at rate 10 and steps of 0.016 s the debt grows by 0.16, so
        // the seventh step spawns one and keeps 0.12.
        const int due = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(due);
        for (int k = 0; k < due; ++k) spawn();
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end) {
            // Bursts timed before this step are passed over without firing. Both ends of the step
            // count, and advancing the index keeps a burst on the boundary from firing twice.
            if (bursts[nextBurst_].time >= time_)
                for (int k = 0; k < bursts[nextBurst_].count; ++k) spawn();
            ++nextBurst_;
        }
        time_ = end;
        dt -= step;
        // The tolerance absorbs float rounding that could leave time_ just short of the cycle's
        // end.
        if (time_ >= cycle - 1e-6f) {
            if (looping) {
                time_ = 0;
                nextBurst_ = 0;
            } else {
                emitting_ = false;
            }
        }
    }
}

} // namespace spin
