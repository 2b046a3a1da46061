#pragma once
// Particles: small camera-facing quads that are emitted, move, change size
// and colour over their life, and die. Emission is continuous (rate over
// time) and in bursts at set times of each cycle of `duration` seconds.
//
// The simulation runs in update() on game time (or real time when asked),
// headless too, with its own random generator so that particles never
// disturb the game's random sequence. Storage for maxParticles is reserved
// when the scene holding the system is loaded (inactive ones too), or else at
// first use; a running system allocates nothing per frame.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"

namespace spin {

// A value drawn uniformly between min and max for each particle.
struct MinMax {
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0; // seconds into the cycle
    int count = 10;
};

enum class EmitShape {
    Sphere, // anywhere inside `radius`, flying outward
    Cone,   // from a disc of `radius`, flying along forward within `angle` degrees
};

enum class ParticleLook { SoftDisc, Square };

class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position{0}; // world space, or the system's local space (simulationLocal)
        Vec3 velocity{0};
        float age = 0, lifetime = 1;
        float size = 1;
        float rotation = 0, spin = 0; // radians, radians per second
        Color color;
    };

    // Main
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true; // plays whenever the object becomes active
    float startDelay = 0;
    MinMax startLifetime{1};
    MinMax startSpeed{5};
    MinMax startSize{1};
    MinMax startRotation{0}; // degrees
    MinMax rotationSpeed{0}; // degrees per second
    Color startColor = Color::white();
    float gravityModifier = 0;   // times the default gravity (-9.81 along y)
    bool simulationLocal = true; // particles follow the system as it moves
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    std::uint32_t seed = 0; // 0: taken from the object's handle, fixed per run

    // Emission
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;

    // Shape
    EmitShape shape = EmitShape::Cone;
    float angle = 25;
    float radius = 0.5f;

    // Over lifetime: multipliers from birth to death.
    float sizeAtStart = 1, sizeAtEnd = 1;
    Color colorAtStart = Color::white();
    Color colorAtEnd = Color::white();
    float drag = 0; // share of speed lost per second

    // Drawing
    BlendMode blend = BlendMode::Additive;
    ParticleLook look = ParticleLook::SoftDisc;
    float glow = 0; // share of the particles' colour fed to bloom

    ParticleSystem();
    ~ParticleSystem() override;

    // Starts (again) from the beginning of the cycle; living particles stay.
    void play();
    // Stops emitting; with clear, removes the living particles too.
    void stop(bool clear = false);
    void pause() { paused_ = true; }
    void clear() { particles_.clear(); }
    // Emits `count` particles now, whether playing or not.
    void emit(int count);
    // Advances the simulation by `dt` seconds.
    void simulate(float dt);

    // True from play() until emission ended and the last particle died.
    bool isPlaying() const;
    bool isEmitting() const { return emitting_; }
    bool isPaused() const { return paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Every system enabled on an active object.
    static const std::vector<ParticleSystem*>& all();
    // Reserves every built system's particle storage (run at each scene load).
    static void reserveAll();

private:
    float random01();
    float pick(const MinMax& m) { return m.min + (m.max - m.min) * random01(); }
    void spawn();
    void reserveStorage();
    void reserveParticles();

    std::vector<Particle> particles_;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitDebt_ = 0; // fraction of a particle owed by the rate
    std::size_t nextBurst_ = 0;
    bool emitting_ = false;
    bool paused_ = false;
    bool played_ = false;
    std::uint64_t rng_ = 0;
};

} // namespace spin
