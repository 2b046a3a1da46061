// Raycasts, overlap queries, bounds and the mesh hull.
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "tests/physics/PhysicsFixture.h"

using namespace spin;
using namespace spin::test;

namespace {
// Lets the overlap test check membership without relying on the order of the results.
bool has(const std::vector<Collider*>& v, Collider* c) {
    return std::find(v.begin(), v.end(), c) != v.end();
}
} // namespace

TEST(Queries, RaycastFindsTheNearestSurface) {
    GameObject* ground = object("ground", {0, -0.5f, 0});
    BoxCollider* groundBox = box(ground, {10, 1, 10});
    GameObject* volume = object("volume", {0, 3, 0});
    BoxCollider* volumeBox = box(volume, {2, 2, 2}, true);
    GameObject* lifted = object("lifted", {3, 3, 0});
    lifted->layer = 4;
    BoxCollider* liftedBox = box(lifted, {2, 2, 2});

    RaycastHit hit;
    // The direction has length 2, yet the distance is 6, from y = 10 to the volume's top at y = 4:
    // distances are in world units whatever the direction's length. Triggers count as hits by
    // default.
    ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -2, 0}, hit));
    EXPECT_EQ(hit.collider, volumeBox);
    EXPECT_NEAR(hit.distance, 6, 1e-3f);
    ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, hit, 100, ~0u, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider, groundBox);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // A reach of 5 ends at y = 5, well short of the ground's top at y = 0.
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 5.0f, ~0u, QueryTriggers::Ignore));
    // Layer masks skip objects on other layers.
    ASSERT_TRUE(Physics::raycast({3, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, liftedBox);
    // Clearing bit 4 hides the lifted box, so the same ray goes on to the ground, which extends to
    // x = 5.
    ASSERT_TRUE(Physics::raycast({3, 10, 0}, {0, -1, 0}, hit, 100, ~(1u << 4)));
    EXPECT_EQ(hit.collider, groundBox);
}

TEST(Queries, RaycastNamesTheChildColliderOfABody) {
    Physics::gravity = Vec3(0);
    GameObject* root = object("root", {0, 0, 0});
    box(root, {1, 1, 1});
    Rigidbody* rb = root->addComponent<Rigidbody>();
    GameObject* arm = object("arm", {3, 0, 0}, &root->transform());
    BoxCollider* armBox = box(arm, {1, 1, 1});
    RaycastHit hit;
    // The arm has no body of its own, so the hit pairs its own collider with the root's body. No
    // step has run yet: the query itself must see the newly added colliders.
    ASSERT_TRUE(Physics::raycast({3, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, armBox);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

TEST(Queries, StaticColliderFollowsItsTransformWhenCodeMovesIt) {
    GameObject* door = object("door", {0, 0, 0});
    BoxCollider* doorBox = box(door, {2, 2, 2});
    steps(2);
    // There is deliberately no step between the move and the raycasts, so the queries have to pick
    // up the new transform themselves. The two steps before it make sure the collider was already
    // in the world at its old place.
    door->transform().setPosition({10, 0, 0});
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}, hit, 20));
    ASSERT_TRUE(Physics::raycast({10, 10, 0}, {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.collider, doorBox);
}

TEST(Queries, OverlapFindsEachTouchingColliderOnce) {
    GameObject* a = object("a", {0, 0, 0});
    BoxCollider* aBox = box(a, {2, 2, 2});
    GameObject* b = object("b", {3, 0, 0});
    SphereCollider* bBall = sphere(b, 1, true);
    GameObject* far = object("far", {30, 0, 0});
    BoxCollider* farBox = box(far, {2, 2, 2});

    // The query sphere spans x from 0.5 to 2.5. Box a ends at x = 1 and ball b starts at x = 2, so
    // each is overlapped by half a unit.
    auto found = Physics::overlapSphere({1.5f, 0, 0}, 1.0f);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(has(found, aBox));
    EXPECT_TRUE(has(found, bBall));
    EXPECT_FALSE(has(found, farBox));
    found = Physics::overlapSphere({1.5f, 0, 0}, 1.0f, ~0u, QueryTriggers::Ignore);
    // Comparing the whole vector also fails on a collider reported twice, which a membership check
    // would miss.
    EXPECT_EQ(found, std::vector<Collider*>{aBox});
    found = Physics::overlapBox({30, 0, 0}, {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(found, std::vector<Collider*>{farBox});
    EXPECT_TRUE(Physics::overlapSphere({15, 0, 0}, 1.0f).empty());
}

TEST(Queries, BoundsFollowRotationScaleAndCentre) {
    GameObject* g = object("g", {10, 0, 0});
    g->transform().setLocalScale({2, 1, 1});
    g->transform().setEulerAngles({0, 90, 0}); // local x now runs along world -z
    BoxCollider* b = box(g, {1, 2, 3});
    // The centre offset is in local space, so scale and rotation both apply: 1 becomes 2 by the x
    // scale, then turns to world -z, giving a centre at z = -2 while x stays 10. The size {1, 2,
    // 3} scales to {2, 2, 3}, and the quarter turn swaps x and z to give {3, 2, 2}.
    b->setCenter({1, 0, 0});
    Bounds bb = b->bounds();
    EXPECT_NEAR(bb.center.x, 10, 1e-4f);
    EXPECT_NEAR(bb.center.z, -2, 1e-4f);
    EXPECT_NEAR(bb.size().x, 3, 1e-4f);
    EXPECT_NEAR(bb.size().y, 2, 1e-4f);
    EXPECT_NEAR(bb.size().z, 2, 1e-4f);

    GameObject* c = object("c", {0, 5, 0});
    auto* cap = c->addComponent<CapsuleCollider>();
    cap->setRadius(0.5f);
    cap->setHeight(3);
    cap->setDirection(CapsuleCollider::Axis::Z);
    // The height includes the round caps: the length along the axis is 3, not 3 plus two radii,
    // and the width is twice the radius.
    EXPECT_NEAR(cap->bounds().size().z, 3, 1e-4f);
    EXPECT_NEAR(cap->bounds().size().x, 1, 1e-4f);
}

TEST(Queries, MeshColliderIsTheHullOfItsPoints) {
    // A pyramid with an interior point the hull drops.
    GameObject* g = object("pyramid", {0, 0, 0});
    auto* mesh = g->addComponent<MeshCollider>();
    // The base is a square of half width 2 at y = 0 and the apex is at y = 2. A side therefore
    // drops one unit per unit outwards, and the ray at x = 1 meets it at y = 1.
    mesh->setPoints({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}, {0, 2, 0}, {0, 0.5f, 0}});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, 2, 0.02f);
    ASSERT_TRUE(Physics::raycast({1, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1, 0.02f);
    EXPECT_NEAR(mesh->bounds().size().x, 4, 1e-4f);
}

TEST(Queries, MeshColliderWithoutAMeshLogsOnceAndCollidesWithNothing) {
    LogCapture log;
    Log::setQuiet(true);
    GameObject* g = object("empty", {0, 0, 0});
    g->addComponent<MeshCollider>();
    // Three steps and a raycast give the collider several occasions to complain; the counts below
    // require a single line over all of them.
    steps(3);
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}));
    // Restored before the log checks. The raycast check above is an EXPECT, which does not leave
    // the test early, so this line is reached even when it fails.
    Log::setQuiet(false);
    EXPECT_EQ(log.count("MeshCollider on 'empty' has no mesh"), 1);
    EXPECT_EQ(log.errorCount(), 1);
}

TEST(Queries, MeshColliderReadsTheMeshSource) {
    // The renderer's source goes back afterwards: later tests build hulls from meshes.
    MeshCollider::MeshSource renderers = MeshCollider::setMeshSource([](const GameObject& g, std::vector<Vec3>& out) {
        if (g.name != "cube") return false;
        // The low three bits of i choose the signs of x, y and z, which yields the eight corners
        // of a cube 2 units wide; i = 5 gives (1, -1, 1).
        for (int i = 0; i < 8; ++i) out.push_back({i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
        return true;
    });
    GameObject* g = object("cube", {0, 0, 0});
    auto* mesh = g->addComponent<MeshCollider>();
    RaycastHit hit;
    // The result is kept rather than asserted here: a failing ASSERT returns from the test at once
    // and would leave this lambda installed as the source for later tests.
    bool found = Physics::raycast({0, 10, 0}, {0, -1, 0}, hit);
    MeshCollider::setMeshSource(std::move(renderers));
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, 1, 0.02f);
}
