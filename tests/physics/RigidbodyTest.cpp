// Bodies: force arithmetic, gravity, constraints, teleports, and bodies that
// come and go at run time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/physics/PhysicsFixture.h"

using namespace spin;
using namespace spin::test;

namespace {
constexpr float Eps = 1e-4f;

void expectNear(Vec3 a, Vec3 b, float eps = Eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Rigidbody, ForceModesFollowTheirArithmetic) {
    struct Case {
        ForceMode mode;
        Vec3 push;
        float mass;
        Vec3 atOnce;    // velocity right after addForce
        Vec3 afterStep; // velocity after one 0.02 s step
    };
    const Case cases[] = {
        {ForceMode::Impulse, {0, 0, 10}, 2, {0, 0, 5}, {0, 0, 5}},
        {ForceMode::VelocityChange, {0, 0, 3}, 5, {0, 0, 3}, {0, 0, 3}},
        {ForceMode::Acceleration, {0, 0, 200}, 7, {0, 0, 0}, {0, 0, 4}},
        {ForceMode::Force, {0, 0, 100}, 2, {0, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Engine::reset();
        Physics::gravity = Vec3(0);
        Rigidbody* rb = ball(object("b", {0, 0, 0}), 0.5f, c.mass);
        rb->setAngularDrag(0);
        rb->addForce(c.push, c.mode);
        expectNear(rb->velocity(), c.atOnce);
        steps(1);
        expectNear(rb->velocity(), c.afterStep);
        steps(1); // forces act over one step only
        expectNear(rb->velocity(), c.afterStep);
    }
}

TEST(Rigidbody, TorqueModesFollowTheirArithmetic) {
    Physics::gravity = Vec3(0);
    // Solid sphere, mass 2, radius 1: inertia 0.4 * 2 * 1 = 0.8 about every axis.
    Rigidbody* rb = ball(object("b", {0, 0, 0}), 1.0f, 2.0f);
    rb->setAngularDrag(0);
    steps(1); // the inertia comes from the collider, attached at the first step
    rb->addTorque({0, 0.8f, 0}, ForceMode::Impulse);
    expectNear(rb->angularVelocity(), {0, 1, 0});
    rb->addTorque({0, 2, 0}, ForceMode::VelocityChange);
    expectNear(rb->angularVelocity(), {0, 3, 0});
    rb->addTorque({0, 50, 0}, ForceMode::Acceleration);
    steps(1);
    expectNear(rb->angularVelocity(), {0, 4, 0}, 1e-3f);
}

TEST(Rigidbody, NewGravityReachesEarlierBodiesAtTheNextStep) {
    GameObject* floor = object("floor", {0, -0.5f, 0});
    box(floor, {20, 1, 20});
    Rigidbody* falling = ball(object("falling", {50, 200, 0}), 0.5f); // in free fall throughout
    Rigidbody* resting = ball(object("resting", {5, 0.5f, 0}), 0.5f);
    Rigidbody* floating = ball(object("floating", {-5, 10, 0}), 0.5f);
    floating->setUseGravity(false);
    steps(200); // the resting ball falls asleep on the floor
    ASSERT_TRUE(resting->isSleeping());

    Physics::gravity = Vec3(0, 20, 0);
    float vy = falling->velocity().y;
    steps(1);
    EXPECT_NEAR(falling->velocity().y - vy, 20 * 0.02f, 1e-3f);
    EXPECT_EQ(floating->velocity(), Vec3(0));
    // A body asleep through the change carries the new gravity when it wakes.
    resting->wakeUp();
    steps(20);
    EXPECT_GT(resting->position().y, 1.5f);
}

TEST(Rigidbody, DragScalesVelocityEachStep) {
    Physics::gravity = Vec3(0);
    Rigidbody* rb = ball(object("b", {0, 0, 0}), 0.5f);
    rb->setDrag(5);
    rb->setVelocity({0, 0, 10});
    steps(1);
    EXPECT_NEAR(rb->velocity().z, 10 * (1 - 5 * 0.02f), 1e-3f);
}

// A NaN or infinity from game arithmetic (a normalised zero vector, a division
// by a zero time) would leave the body's pose NaN for good: it is refused.
TEST(Rigidbody, NonFiniteInputsAreRefusedWithOneLineAndTheBodyMovesOn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(Rigidbody&)> apply;
    };
    const Case cases[] = {
        {"velocity",
         [&](Rigidbody& rb) {
             rb.setVelocity({nan, 0, 0});
         }},
        {"angular velocity",
         [&](Rigidbody& rb) {
             rb.setAngularVelocity({0, inf, 0});
         }},
        {"force",
         [&](Rigidbody& rb) {
             rb.addForce({0, 0, -inf});
         }},
        {"impulse",
         [&](Rigidbody& rb) {
             rb.addForce({nan, nan, nan}, ForceMode::Impulse);
         }},
        {"torque",
         [&](Rigidbody& rb) {
             rb.addTorque({0, nan, 0}, ForceMode::Acceleration);
         }},
        {"mass", [&](Rigidbody& rb) { rb.setMass(nan); }},
        {"drag", [&](Rigidbody& rb) { rb.setDrag(inf); }},
        {"angular drag", [&](Rigidbody& rb) { rb.setAngularDrag(nan); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::reset();
        Physics::gravity = Vec3(0);
        Rigidbody* rb = ball(object("b", {0, 0, 0}), 0.5f, 2);
        rb->setVelocity({0, 0, 5});
        LogCapture log;
        c.apply(*rb);
        c.apply(*rb);
        steps(10);
        EXPECT_EQ(log.count("non-finite"), 1);
        EXPECT_NEAR(rb->position().z, 1.0f, 1e-3f);
        EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-3f);
        EXPECT_EQ(rb->mass(), 2.0f);
        EXPECT_EQ(rb->drag(), 0.0f);
        EXPECT_TRUE(std::isfinite(rb->angularVelocity().y));
    }
}

TEST(Rigidbody, FrozenAxesHold) {
    GameObject* floor = object("floor", {0, -0.5f, 0});
    box(floor, {200, 1, 200});

    // Frozen rotation: a spin impulse and a slide over a rough floor leave the rotation alone.
    Rigidbody* stiff = ball(object("stiff", {0, 0.5f, 0}), 0.5f);
    stiff->setConstraints(FreezeRotation);
    stiff->setVelocity({0, 0, 10});
    stiff->addTorque({3, 1, 2}, ForceMode::Impulse);
    // Frozen height: gravity does not pull it down, sideways motion goes on.
    Rigidbody* hovering = ball(object("hovering", {20, 5, 0}), 0.5f);
    hovering->setConstraints(FreezePositionY);
    hovering->setVelocity({4, 7, 0});
    EXPECT_EQ(hovering->velocity().y, 0);

    steps(50);
    EXPECT_LT(math::angle(stiff->rotation(), math::identity()), 0.01f);
    EXPECT_GT(stiff->position().z, 1.0f);
    EXPECT_NEAR(hovering->position().y, 5, 1e-4f);
    EXPECT_NEAR(hovering->position().x, 24, 1e-3f);
}

TEST(Rigidbody, SettingTheTransformTeleportsADynamicBody) {
    Physics::gravity = Vec3(0);
    GameObject* g = object("b", {0, 0, 0});
    Rigidbody* rb = ball(g, 0.5f);
    rb->setVelocity({0, 0, 10});
    steps(5);
    EXPECT_NEAR(g->transform().position().z, 1, 1e-4f);
    g->transform().setPosition({50, 0, 0});
    steps(1);
    expectNear(g->transform().position(), {50, 0, 0.2f});
    expectNear(rb->velocity(), {0, 0, 10}); // a teleport keeps the velocity
}

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushes) {
    Physics::gravity = Vec3(0);
    GameObject* pusher = object("pusher", {0, 0, -3});
    box(pusher, {2, 2, 2});
    Rigidbody* k = pusher->addComponent<Rigidbody>();
    k->setIsKinematic(true);
    Rigidbody* target = ball(object("target", {0, 0, 0}), 0.5f);
    for (int i = 0; i < 40; ++i) {
        pusher->transform().translate({0, 0, 0.2f}, Space::World); // 10 units per second
        steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().z, 5, 1e-4f);
    EXPECT_GT(target->position().z, 5.0f); // pushed ahead of the box, not passed through
}

TEST(Rigidbody, RemovedMidFlightLeavesAStaticColliderWhereItWas) {
    Physics::gravity = Vec3(0);
    GameObject* g = object("crate", {0, 5, 0});
    box(g, {2, 2, 2});
    Rigidbody* rb = g->addComponent<Rigidbody>();
    rb->setVelocity({0, 0, 10});
    steps(10);
    destroy(rb); // at the end of this frame
    steps(1);
    Vec3 stopped = g->transform().position();
    steps(20);
    EXPECT_EQ(g->transform().position(), stopped);

    // What is left is a static collider: it stops a falling ball and reports no body.
    Physics::gravity = Vec3(0, -9.81f, 0);
    GameObject* b = object("ball", stopped + Vec3(0, 3, 0));
    ball(b, 0.5f);
    auto* seen = b->addComponent<Recorder>();
    steps(100);
    EXPECT_NEAR(b->transform().position().y, stopped.y + 1.5f, 0.05f);
    ASSERT_NE(seen->first("enter"), nullptr);
    EXPECT_EQ(seen->first("enter")->otherBody, nullptr);
}

TEST(Rigidbody, AddedToAStaticObjectItFalls) {
    GameObject* g = object("piece", {0, 5, 0});
    BoxCollider* c = box(g, {1, 1, 1});
    steps(5);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    auto* rb = g->addComponent<Rigidbody>();
    rb->setMass(0.2f);
    rb->setCollisionDetection(CollisionDetection::Continuous);
    steps(25);
    EXPECT_EQ(c->attachedRigidbody(), rb);
    EXPECT_LT(g->transform().position().y, 4.0f);
}

TEST(Rigidbody, BodyDestroyedAfterADelayFreezesItsObject) {
    GameObject* g = object("dropper", {0, 100, 0});
    box(g, {1, 1, 1});
    Rigidbody* rb = g->addComponent<Rigidbody>();
    rb->setMass(10000);
    destroy(rb, 3.0f);
    Engine::runGameSeconds(2.9f, 0.02f);
    float during = g->transform().position().y;
    EXPECT_LT(during, 70.0f);
    Engine::runGameSeconds(0.2f, 0.02f);
    float frozen = g->transform().position().y;
    Engine::runGameSeconds(1.0f, 0.02f);
    EXPECT_EQ(g->transform().position().y, frozen);
}

// The top's death: its own body goes, its child gets one and falls on its own.
TEST(Rigidbody, ChildTakesItsCollidersWhenItGetsItsOwnBody) {
    GameObject* top = object("top", {0, 10, 0});
    ball(top, 1.0f);
    GameObject* model = object("model", {0, 2, 0}, &top->transform());
    BoxCollider* modelBox = box(model, {1, 1, 1});
    Rigidbody* topBody = top->getComponent<Rigidbody>();
    topBody->setUseGravity(false);
    steps(2);
    EXPECT_EQ(modelBox->attachedRigidbody(), topBody);

    Rigidbody* modelBody = model->addComponent<Rigidbody>();
    destroy(topBody);
    steps(1);
    EXPECT_EQ(modelBox->attachedRigidbody(), modelBody);
    steps(30);
    EXPECT_NEAR(top->transform().position().y, 10, 1e-4f); // static now
    EXPECT_LT(model->transform().position().y, 11.0f);     // fell from 12 on its own
}

// Colliders left by a removed body follow code moves like any static collider.
TEST(Rigidbody, CollidersOfARemovedBodyFollowCodeMoves) {
    Physics::gravity = Vec3(0);
    GameObject* g = object("crate", {0, 0, 0});
    BoxCollider* crate = box(g, {2, 2, 2});
    GameObject* lid = object("lid", {0, 2, 0}, &g->transform());
    box(lid, {2, 1, 2}, true);
    Rigidbody* rb = g->addComponent<Rigidbody>();
    steps(2);
    rb->setEnabled(false); // leaves the world at once
    g->transform().setPosition({10, 0, 0});
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({10, 10, 0}, {0, -1, 0}, hit, 100, ~0u, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider, crate);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 100));
}

// The body a collider belongs to is worked out once and kept; moving the
// collider's object under another parent makes it be worked out again.
TEST(Rigidbody, ReparentedCollidersChangeBody) {
    Physics::gravity = Vec3(0);
    GameObject* holder = object("holder", {0, 0, 0});
    box(holder, {1, 1, 1});
    Rigidbody* body = holder->addComponent<Rigidbody>();
    GameObject* piece = object("piece", {10, 0, 0});
    BoxCollider* pieceBox = box(piece, {2, 2, 2});
    auto bodyUnder = [](Vec3 at) {
        RaycastHit hit;
        EXPECT_TRUE(Physics::raycast(at + Vec3(0, 10, 0), {0, -1, 0}, hit, 100, ~0u, QueryTriggers::Ignore));
        return hit.rigidbody;
    };
    // Moved while static, so that its owner (none) is known and kept.
    for (float x : {10.5f, 11.0f}) {
        piece->transform().setPosition({x, 0, 0});
        steps(1);
        EXPECT_EQ(bodyUnder({x, 0, 0}), nullptr);
    }
    piece->transform().setParent(&holder->transform(), true);
    steps(1);
    EXPECT_EQ(bodyUnder({11, 0, 0}), body);
    EXPECT_EQ(pieceBox->attachedRigidbody(), body);
    body->setVelocity({0, 0, 5});
    steps(10);
    EXPECT_EQ(bodyUnder(piece->transform().position()), body) << "it rides with the body";
    EXPECT_NEAR(piece->transform().position().z, 1.0f, 1e-3f);

    piece->transform().setParent(nullptr, true);
    body->setVelocity({0, 0, 0});
    piece->transform().setPosition({20, 0, 0});
    steps(1);
    EXPECT_EQ(bodyUnder({20, 0, 0}), nullptr) << "static again once it left the body";
    EXPECT_EQ(pieceBox->attachedRigidbody(), nullptr);
}

// A body that comes or goes on an ancestor after the owner was kept is seen at the next move.
TEST(Rigidbody, CollidersMovedAfterTheirBodyWentTurnStatic) {
    Physics::gravity = Vec3(0);
    GameObject* root = object("root", {0, 0, 0});
    Rigidbody* first = root->addComponent<Rigidbody>();
    first->setIsKinematic(true);
    GameObject* child = object("child", {0, 0, 0}, &root->transform());
    box(child, {1, 1, 1});
    child->transform().setLocalPosition({0, 0, 1});
    steps(2);
    destroy(first);
    steps(1);
    child->transform().setLocalPosition({0, 0, 3});
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 10, 3}, {0, -1, 0}, hit, 100, ~0u, QueryTriggers::Ignore));
    EXPECT_EQ(hit.rigidbody, nullptr);
    Rigidbody* second = root->addComponent<Rigidbody>();
    second->setIsKinematic(true);
    child->transform().setLocalPosition({0, 0, 4});
    steps(1);
    ASSERT_TRUE(Physics::raycast({0, 10, 4}, {0, -1, 0}, hit, 100, ~0u, QueryTriggers::Ignore));
    EXPECT_EQ(hit.rigidbody, second);
}
