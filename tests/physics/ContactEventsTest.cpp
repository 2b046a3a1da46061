// Contact and trigger callbacks: what begins, stays and ends, who hears it,
// and what a collider leaving the world leaves behind (nothing).
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "tests/physics/PhysicsFixture.h"

using namespace spin;
using namespace spin::test;

namespace {
// Every frame from `from` to `to` inclusive.
std::vector<long> range(long from, long to) {
    std::vector<long> out;
    for (long f = from; f <= to; ++f) out.push_back(f);
    return out;
}

// Records the ball's velocity before each physics step, to check relative velocities.
class VelocityLog : public Component {
public:
    Rigidbody* rb = nullptr;
    std::vector<Vec3> before; // index = frame
    void fixedUpdate() override {
        before.resize(static_cast<std::size_t>(Time::frameCount) + 1);
        before.back() = rb->velocity();
    }
};
} // namespace

TEST(ContactEvents, BallDroppedOnBoxBeginsStaysAndEnds) {
    GameObject* ground = object("ground", {0, -0.5f, 0});
    box(ground, {10, 1, 10});
    auto* groundSeen = ground->addComponent<Recorder>();
    GameObject* b = object("ball", {0, 3, 0});
    Rigidbody* rb = ball(b, 0.5f);
    auto* seen = b->addComponent<Recorder>();
    auto* log = b->addComponent<VelocityLog>();
    log->rb = rb;

    steps(60);
    ASSERT_EQ(seen->count("enter"), 1);
    const auto* enter = seen->first("enter");
    ASSERT_FALSE(enter->contacts.empty());
    EXPECT_GT(enter->contacts[0].normal.y, 0.99f); // points from the ground toward the ball
    EXPECT_EQ(enter->other, ground->getComponent<BoxCollider>());
    EXPECT_EQ(enter->otherBody, nullptr);
    // The ground's side: the same contact, normal reversed, velocity seen the other way.
    ASSERT_EQ(groundSeen->count("enter"), 1);
    EXPECT_LT(groundSeen->first("enter")->contacts[0].normal.y, -0.99f);
    EXPECT_EQ(groundSeen->first("enter")->otherBody, rb);
    Vec3 impact = log->before[static_cast<std::size_t>(enter->frame)];
    ASSERT_LT(impact.y, -5.0f);
    EXPECT_NEAR(enter->relativeVelocity.y, -impact.y, 1e-4f);
    EXPECT_NEAR(groundSeen->first("enter")->relativeVelocity.y, impact.y, 1e-4f);
    // Stay on every step since, and nothing else.
    EXPECT_EQ(seen->frames("stay"), range(enter->frame + 1, Time::frameCount));
    EXPECT_EQ(seen->count("exit"), 0);

    rb->addForce({0, 20, 0}, ForceMode::VelocityChange);
    steps(10);
    ASSERT_EQ(seen->count("exit"), 1);
    EXPECT_EQ(groundSeen->count("exit"), 1);
    EXPECT_TRUE(seen->first("exit")->contacts.empty());
    EXPECT_LT(seen->frames("stay").back(), seen->first("exit")->frame);
}

TEST(ContactEvents, TriggerEntersOnceStaysEachStepExitsOnce) {
    Physics::gravity = Vec3(0);
    GameObject* volume = object("volume", {0, 0, 10});
    box(volume, {4, 4, 4}, true);
    auto* volumeSeen = volume->addComponent<Recorder>();
    GameObject* b = object("ball", {0, 0, 0});
    ball(b, 0.5f)->setVelocity({0, 0, 10}); // 0.2 per step
    auto* seen = b->addComponent<Recorder>();

    steps(100);
    ASSERT_EQ(seen->count("tenter"), 1);
    ASSERT_EQ(seen->count("texit"), 1);
    long in = seen->first("tenter")->frame, out = seen->first("texit")->frame;
    EXPECT_EQ(seen->frames("tstay"), range(in + 1, out - 1));
    EXPECT_NEAR(out - in, 5.0f / 0.2f, 2); // 4 deep + the ball's diameter, at 0.2 a step
    EXPECT_EQ(volumeSeen->frames("tenter"), seen->frames("tenter"));
    EXPECT_EQ(volumeSeen->frames("texit"), seen->frames("texit"));
    EXPECT_EQ(seen->first("tenter")->other, volume->getComponent<BoxCollider>());
    EXPECT_NEAR(b->transform().position().z, 20, 1e-3f); // a trigger blocks nothing
    EXPECT_EQ(seen->count("enter"), 0);
}

TEST(ContactEvents, TwoStaticCollidersNeverReport) {
    GameObject* volume = object("volume", {0, 0, 0});
    box(volume, {4, 4, 4}, true);
    auto* a = volume->addComponent<Recorder>();
    GameObject* wall = object("wall", {1, 0, 0});
    box(wall, {4, 4, 4});
    auto* b = wall->addComponent<Recorder>();
    GameObject* wall2 = object("wall2", {-1, 0, 0});
    box(wall2, {4, 4, 4});
    steps(10);
    EXPECT_TRUE(a->events.empty());
    EXPECT_TRUE(b->events.empty());
}

TEST(ContactEvents, KinematicBodyCrossingAStaticTriggerReports) {
    GameObject* volume = object("volume", {0, 0, 5});
    box(volume, {4, 4, 4}, true);
    auto* volumeSeen = volume->addComponent<Recorder>();
    GameObject* mover = object("mover", {0, 0, 0});
    box(mover, {1, 1, 1});
    mover->addComponent<Rigidbody>()->setIsKinematic(true);
    auto* seen = mover->addComponent<Recorder>();
    for (int i = 0; i < 50; ++i) {
        mover->transform().translate({0, 0, 0.25f}, Space::World);
        steps(1);
    }
    EXPECT_EQ(seen->count("tenter"), 1);
    EXPECT_EQ(seen->count("texit"), 1);
    EXPECT_EQ(volumeSeen->count("tenter"), 1);
    EXPECT_EQ(volumeSeen->count("texit"), 1);
}

// A body on the root, its collider on a child: both objects hear the event, once each.
TEST(ContactEvents, EventsReachTheColliderObjectAndTheBodyObjectOnce) {
    Physics::gravity = Vec3(0);
    GameObject* volume = object("volume", {0, 0, 5});
    box(volume, {4, 4, 4}, true);
    auto* volumeSeen = volume->addComponent<Recorder>();
    GameObject* root = object("root", {0, 0, 0});
    root->addComponent<Rigidbody>()->setVelocity({0, 0, 10});
    auto* rootSeen = root->addComponent<Recorder>();
    GameObject* child = object("child", {0, 0, 0}, &root->transform());
    SphereCollider* childBall = sphere(child, 0.5f);
    auto* childSeen = child->addComponent<Recorder>();
    auto* childSeen2 = child->addComponent<Recorder>(); // every component of the object hears it,
    childSeen2->setEnabled(false);                      // disabled ones too

    steps(60);
    for (Recorder* r : {rootSeen, childSeen, childSeen2}) {
        EXPECT_EQ(r->count("tenter"), 1);
        EXPECT_EQ(r->count("texit"), 1);
        EXPECT_EQ(r->first("tenter")->other, volume->getComponent<BoxCollider>());
    }
    EXPECT_EQ(volumeSeen->count("tenter"), 1);
    EXPECT_EQ(volumeSeen->first("tenter")->other, childBall);
}

TEST(ContactEvents, ColliderLeavingTheWorldEndsItsPairsSilently) {
    enum class Leave { Deactivate, DisableCollider, DestroyObject, DestroyVolume };
    for (Leave how : {Leave::Deactivate, Leave::DisableCollider, Leave::DestroyObject, Leave::DestroyVolume}) {
        SCOPED_TRACE(static_cast<int>(how));
        Engine::reset();
        Physics::gravity = Vec3(0);
        GameObject* volume = object("volume", {0, 0, 0});
        box(volume, {10, 10, 10}, true);
        auto* volumeSeen = volume->addComponent<Recorder>();
        GameObject* b = object("ball", {0, 0, 0});
        ball(b, 0.5f);
        auto* seen = b->addComponent<Recorder>();
        steps(5);
        ASSERT_EQ(volumeSeen->count("tenter"), 1);
        switch (how) {
        case Leave::Deactivate: b->setActive(false); break;
        case Leave::DisableCollider: b->getComponent<SphereCollider>()->setEnabled(false); break;
        case Leave::DestroyObject: destroy(b); break;
        case Leave::DestroyVolume: destroy(volume); break;
        }
        // A destroy happens at the end of the next frame, after one more step of staying.
        const bool destroyed = how == Leave::DestroyObject || how == Leave::DestroyVolume;
        Recorder* survivor = how == Leave::DestroyVolume ? seen : volumeSeen;
        Recorder* leaver = how == Leave::DestroyVolume ? volumeSeen : seen;
        const std::size_t survivorHeard = survivor->events.size(), leaverHeard = leaver->events.size();
        steps(5);
        EXPECT_EQ(survivor->events.size(), survivorHeard + (destroyed ? 1 : 0));
        EXPECT_EQ(survivor->count("texit"), 0);
        if (!destroyed) {
            EXPECT_EQ(leaver->events.size(), leaverHeard);
        }
    }
}

TEST(ContactEvents, ReturningColliderEntersAgain) {
    Physics::gravity = Vec3(0);
    GameObject* volume = object("volume", {0, 0, 0});
    box(volume, {10, 10, 10}, true);
    auto* volumeSeen = volume->addComponent<Recorder>();
    GameObject* b = object("ball", {0, 0, 0});
    ball(b, 0.5f);
    steps(3);
    b->setActive(false);
    steps(3);
    b->setActive(true);
    steps(3);
    EXPECT_EQ(volumeSeen->count("tenter"), 2);
    EXPECT_EQ(volumeSeen->count("texit"), 0);
}

// A road piece turned into a trigger stops carrying the ball: the contact ends, the trigger begins.
TEST(ContactEvents, SolidTurnedTriggerEndsTheContactAndLetsGo) {
    GameObject* road = object("road", {0, -0.5f, 0});
    BoxCollider* roadBox = box(road, {10, 1, 10});
    GameObject* b = object("ball", {0, 0.5f, 0});
    ball(b, 0.5f);
    auto* seen = b->addComponent<Recorder>();
    steps(20);
    ASSERT_EQ(seen->count("enter"), 1);
    roadBox->setIsTrigger(true);
    steps(40);
    EXPECT_EQ(seen->count("exit"), 1);
    EXPECT_EQ(seen->count("tenter"), 1);
    EXPECT_LT(b->transform().position().y, -1.0f);
}

// Dispatch survives callbacks that deactivate the other side or add bodies.
TEST(ContactEvents, CallbacksMayChangeTheWorld) {
    class Breaker : public Component {
    public:
        void onTriggerEnter(Collider& other) override {
            other.gameObject().setActive(false);
            GameObject* piece = GameObject::create("piece");
            piece->transform().setPosition({0, 20, 0});
            sphere(piece, 0.2f);
            piece->addComponent<Rigidbody>();
        }
    };
    Physics::gravity = Vec3(0, -9.81f, 0);
    GameObject* volume = object("volume", {0, 0, 0});
    box(volume, {10, 2, 10}, true);
    volume->addComponent<Breaker>();
    auto* volumeSeen = volume->addComponent<Recorder>();
    GameObject* b = object("ball", {0, 3, 0});
    ball(b, 0.5f);
    auto* seen = b->addComponent<Recorder>();
    steps(60);
    EXPECT_FALSE(b->activeSelf());
    // The ball left the world during the volume's first callback: no later
    // component and not the ball's side hear that event.
    EXPECT_EQ(volumeSeen->count("tenter"), 0);
    EXPECT_EQ(seen->count("tenter"), 0);
    GameObject* piece = GameObject::find("piece");
    ASSERT_NE(piece, nullptr);
    EXPECT_LT(piece->transform().position().y, 19.0f); // the body added mid-dispatch simulates
}

// Static colliders follow code that moves them or an ancestor, also when one
// of several colliders on the moved object has left.
TEST(ContactEvents, StaticCollidersFollowCodeMovingTheirParent) {
    Physics::gravity = Vec3(0);
    GameObject* b = object("ball", {0, 0, 0});
    ball(b, 0.5f);
    auto* seen = b->addComponent<Recorder>();
    GameObject* mover = object("mover", {0, 0, 10});
    GameObject* volume = object("volume", {0, 0, 10}, &mover->transform()); // world position
    BoxCollider* cube = box(volume, {2, 2, 2}, true);
    SphereCollider* round = sphere(volume, 1.0f, true);
    steps(2);
    EXPECT_TRUE(seen->events.empty());
    mover->transform().setPosition({0, 0, 0});
    steps(1);
    ASSERT_EQ(seen->count("tenter"), 2);
    cube->setEnabled(false); // leaves silently
    steps(1);
    mover->transform().setPosition({0, 0, 10});
    steps(1);
    ASSERT_EQ(seen->count("texit"), 1);
    EXPECT_EQ(seen->first("texit")->other, round);
    cube->setEnabled(true); // back, where its object now is: far from the ball
    steps(2);
    EXPECT_EQ(seen->count("tenter"), 2);
    mover->transform().setPosition({0, 0, 0});
    steps(1);
    EXPECT_EQ(seen->count("tenter"), 4);
}
