// Particles on screen: camera-facing quads that fade with their colour over life.
#include "RenderFixture.h"

#include "platform/render/ParticleSystem.h"

namespace spin::test {
namespace {

TEST_F(RenderTest, ParticlesFaceTheCameraAndFadeOverTheirLife) {
    Camera* cam = addCamera({0, 0, -5});
    cam->transform().setEulerAngles({0, 30, 0});
    // forward() follows the rotation, so the turn comes first; stepping back along it keeps the
    // origin centred.
    cam->transform().setPosition(Vec3(0) - cam->transform().forward() * 5.0f);
    auto* ps = GameObject::create("Sparks")->addComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->shape = EmitShape::Sphere;
    ps->radius = 0;
    ps->startSpeed = 0;
    ps->startSize = 2;
    ps->startLifetime = 1;
    ps->look = ParticleLook::Square;
    ps->blend = BlendMode::Transparent;
    ps->startColor = Color(1, 1, 0, 1);
    ps->colorAtEnd = Color(1, 1, 1, 0);
    ps->emit(1);

    Pixels img = frame();
    EXPECT_TRUE(near(img.at(width / 2, height / 2), Color(1, 1, 0), 0.05f)) << "a fresh particle in full colour";
    // With a 60 degree view, 60 pixels cover 5 * tan 30 = 2.89 units, so half of size 2 spans
    // about 21 pixels and 20 lies just inside. A quad left unturned would narrow to about 18.
    EXPECT_TRUE(near(img.at(width / 2 + 20, height / 2), Color(1, 1, 0), 0.05f))
        << "seen face-on from an angle: as wide as it is tall";
    ps->simulate(0.5f);
    // White at the end must act as a factor on the start colour: (1, 1, 0) at alpha 0.5 over black
    // gives (0.5, 0.5, 0), where a mix would show 0.25 blue.
    EXPECT_TRUE(near(frame().at(width / 2, height / 2), Color(0.5f, 0.5f, 0), 0.06f)) << "half way: half alpha";
    ps->simulate(0.6f);
    EXPECT_TRUE(near(frame().at(width / 2, height / 2), Color::black(), 0.01f)) << "dead particles are gone";
}

TEST_F(RenderTest, ParticlesAreHiddenBehindNearerSurfaces) {
    addCamera({0, 0, -5});
    auto* ps = GameObject::create("Sparks")->addComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->shape = EmitShape::Sphere;
    ps->radius = 0;
    ps->startSpeed = 0;
    ps->startSize = 3;
    ps->look = ParticleLook::Square;
    ps->transform().setPosition({0, 0, 2});
    ps->emit(1);
    addMesh(Meshes::quad(1, 1), Color::blue(), {0, 0, 0});
    Pixels img = frame();
    EXPECT_TRUE(near(img.at(width / 2, height / 2), Color::blue()));
    // From 7 units away the particle reaches about 22 pixels from the centre, the quad at 5 units
    // only about 10.
    EXPECT_GT(img.at(width / 2 + 20, height / 2).r, 0.9f) << "around the quad the particle shows";
}

} // namespace
} // namespace spin::test
