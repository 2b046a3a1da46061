// Particle emission and life, stepped headless.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"

namespace spin {
namespace {

// The ten-second lifetime outlasts the time simulated in the tests that keep it, so there the
// particle count equals the number emitted. With the rate at 0, only what a test asks for appears.
ParticleSystem* makeSystem() {
    auto* ps = GameObject::create("Particles")->addComponent<ParticleSystem>();
    ps->startLifetime = 10;
    ps->rateOverTime = 0;
    return ps;
}

TEST(Particles, RateEmitsItsCountPerSecondAcrossUnevenSteps) {
    ParticleSystem* ps = makeSystem();
    ps->rateOverTime = 30;
    // The steps add up to one second, but several yield fractions of a particle, such as 1.5 for
    // 0.05 s. Dropping the fraction at each step would give 28 instead of 30, so it has to carry
    // over.
    const float steps[] = {0.016f, 0.05f, 0.001f, 0.2f, 0.333f, 0.4f};
    float total = 0;
    for (float dt : steps) {
        ps->simulate(dt);
        total += dt;
    }
    EXPECT_EQ(ps->particleCount(), static_cast<int>(30 * total));
}

TEST(Particles, BurstsFireOncePerCycleAtTheirTime) {
    ParticleSystem* ps = makeSystem();
    ps->duration = 1;
    ps->bursts = {{0.5f, 7}, {0.0f, 3}}; // out of order on purpose
    ps->play();
    ps->simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), 3) << "the burst at 0 fires at once";
    ps->simulate(0.45f);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    // The clock goes from 0.56 to 1.02, past the start of the second cycle, so only the burst of 3
    // fires.
    ps->simulate(0.44f + 0.02f); // into the second cycle
    EXPECT_EQ(ps->particleCount(), 13);
    // From 1.02 to 3.02 the bursts at 1.5, 2.0, 2.5 and 3.0 are crossed: 7 + 3 + 7 + 3 = 20 more.
    ps->simulate(2.0f); // one long step crosses two more cycles
    EXPECT_EQ(ps->particleCount(), 33);
}

TEST(Particles, ANonLoopingSystemStopsEmittingAndEndsWhenItsLastParticleDies) {
    ParticleSystem* ps = makeSystem();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 10;
    ps->startLifetime = 1;
    ps->play();
    ps->simulate(0.5f);
    // Emission ends with the duration, while playing lasts as long as a particle is alive.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    const int count = ps->particleCount();
    EXPECT_EQ(count, 5);
    ps->simulate(0.6f);
    EXPECT_EQ(ps->particleCount(), count) << "nothing new after the end";
    // Now 1.1 s after the step that made the particles, beyond their lifetime of 1 s.
    ps->simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(Particles, ParticlesMoveFallAndDieAtTheirLifetime) {
    ParticleSystem* ps = makeSystem();
    ps->shape = EmitShape::Cone;
    // With no angle and no radius the cone leaves one start point and one direction, so z is
    // exactly speed times time: 2 * 0.5 = 1.
    ps->angle = 0;
    ps->radius = 0;
    ps->startSpeed = 2;
    ps->startLifetime = 1;
    ps->gravityModifier = 1;
    ps->emit(1);
    ps->simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    // Refers into the system's own list, so it must not be read after the next simulate(), which
    // removes the particle.
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(p.position.z, 1.0f, 1e-4f) << "forward at its speed";
    EXPECT_LT(p.position.y, -1.0f) << "falling";
    ps->simulate(0.51f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(Particles, SphereShapeStaysInsideItsRadiusAndCountsAreCapped) {
    ParticleSystem* ps = makeSystem();
    ps->shape = EmitShape::Sphere;
    ps->radius = 2;
    ps->startSpeed = 0;
    ps->maxParticles = 50;
    // The 30 particles above the cap are dropped, not kept for later.
    ps->emit(80);
    EXPECT_EQ(ps->particleCount(), 50);
    for (const auto& p : ps->particles()) EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
}

TEST(Particles, DeactivatingAndReactivatingReplaysFromTheStart) {
    ParticleSystem* ps = makeSystem();
    ps->rateOverTime = 100;
    // Nothing here calls play(): the system has to start by itself once frames run.
    Engine::runFrames(30);
    EXPECT_GT(ps->particleCount(), 30);
    ps->gameObject().setActive(false);
    Engine::runFrames(5);
    ps->gameObject().setActive(true);
    // Checked before another frame runs, so the restart must be complete when setActive returns.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NEAR(ps->time(), 0, 1e-6f);
}

TEST(Particles, EmissionLeavesTheGameRandomSequenceAlone) {
    Random::seed(42);
    const float expected = Random::value();
    // Same seed again: if creating the system or emitting drew from Random, the next value would
    // be a later one in the sequence and differ from the expected first.
    Random::seed(42);
    ParticleSystem* ps = makeSystem();
    ps->rateOverTime = 100;
    ps->simulate(1);
    EXPECT_EQ(Random::value(), expected);
}

} // namespace
} // namespace spin
