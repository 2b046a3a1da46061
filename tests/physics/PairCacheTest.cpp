// The pair cache that lists each proxy's pairs: the same pairs, in the same
// order, as Bullet's own cache through additions, moves and removals, and a
// removal that does not depend on the number of pairs elsewhere.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "platform/physics/PairCache.h"

using namespace spin;

namespace {

// A collision world of boxes over one of two caches.
struct World {
    // The cache is passed in by pointer and stays the caller's, since btDbvtBroadphase deletes
    // only a cache it made itself. Declare the cache before the World, so that it is still alive
    // when the destructor takes the objects out.
    explicit World(btOverlappingPairCache* cache)
        : dispatcher(&config), broadphase(cache), world(&dispatcher, &broadphase, &config) {}
    // Objects must leave while the world and broadphase still exist. `objects` is the last member
    // and so is destroyed first, which would leave the world holding dangling pointers. Objects a
    // test already removed have a null handle and are skipped.
    ~World() {
        for (auto& o : objects)
            if (o->getBroadphaseHandle()) world.removeCollisionObject(o.get());
    }
    btCollisionObject* add(btVector3 at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&box);
        btTransform t;
        t.setIdentity();
        t.setOrigin(at);
        o->setWorldTransform(t);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
        return objects.back().get();
    }
    // The pairs as indices into `objects`, in the cache's order.
    std::vector<std::pair<int, int>> pairs() {
        // Indices stand in for pointers because two worlds hold different objects: the box added
        // nth to one matches the box added nth to the other.
        std::vector<std::pair<int, int>> out;
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) {
            const btBroadphasePair& p = cache->getOverlappingPairArrayPtr()[i];
            out.emplace_back(indexOf(p.m_pProxy0), indexOf(p.m_pProxy1));
        }
        return out;
    }
    int indexOf(const btBroadphaseProxy* proxy) {
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i].get() == proxy->m_clientObject) return static_cast<int>(i);
        return -1;
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    // Half extents of 1, so each box is 2 units wide; one shape serves all objects.
    btBoxShape box{btVector3(1, 1, 1)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

} // namespace

TEST(PairCache, KeepsBulletsPairsAndOrderThroughAddsMovesAndRemovals) {
    btHashedOverlappingPairCache bullets;
    PairCache listed;
    World a(&bullets), b(&listed);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(-6, 6);
    for (int i = 0; i < 200; ++i) {
        // The order in which the three draws are evaluated is unspecified, so the position is
        // computed once and shared by both worlds. Heights are squeezed to within 1.8 of zero to
        // crowd the boxes.
        const btVector3 at(x(rng), x(rng) * 0.3f, x(rng));
        a.add(at);
        b.add(at);
    }
    a.world.performDiscreteCollisionDetection();
    b.world.performDiscreteCollisionDetection();
    ASSERT_GT(a.pairs().size(), 400u); // crowded: most boxes overlap several others
    EXPECT_EQ(a.pairs(), b.pairs());
    int listedPairs = 0;
    // A pair is listed under both of its proxies, so the lists add up to twice the pair count.
    for (auto& o : b.objects) listedPairs += listed.pairsOf(o->getBroadphaseHandle());
    EXPECT_EQ(listedPairs, 2 * listed.getNumOverlappingPairs());

    // Some move away (their pairs end in the broadphase's own pass), some are removed.
    for (int round = 0; round < 3; ++round) {
        // A shift of 30 clears the whole 12-unit spread, so a moved box loses its pairs with those
        // left behind. An index removed in an earlier round, such as 36, may be moved here too;
        // that changes only its transform.
        for (int i = round; i < 200; i += 7) {
            btTransform t = a.objects[static_cast<std::size_t>(i)]->getWorldTransform();
            t.setOrigin(t.getOrigin() + btVector3(0, 0, 30));
            a.objects[static_cast<std::size_t>(i)]->setWorldTransform(t);
            b.objects[static_cast<std::size_t>(i)]->setWorldTransform(t);
        }
        for (int i = 3 + round; i < 200; i += 11) {
            if (!a.objects[static_cast<std::size_t>(i)]->getBroadphaseHandle()) continue;
            // Both worlds remove in the same sequence, because a removal fills the gap in the pair
            // array with the last pair and so affects the order compared below.
            a.world.removeCollisionObject(a.objects[static_cast<std::size_t>(i)].get());
            b.world.removeCollisionObject(b.objects[static_cast<std::size_t>(i)].get());
        }
        a.world.performDiscreteCollisionDetection();
        b.world.performDiscreteCollisionDetection();
        EXPECT_EQ(a.pairs(), b.pairs()) << "round " << round;
    }
}

TEST(PairCache, ARemovedObjectLeavesNoPairOrListEntryBehind) {
    PairCache listed;
    World w(&listed);
    btCollisionObject* hub = w.add(btVector3(0, 0, 0));
    EXPECT_EQ(hub->getUserIndex3(), -1); // the list head starts empty
    // Offsets run from 0 to 0.49, so all 51 boxes overlap one another: 51 * 50 / 2 = 1275 pairs,
    // of which 50 involve the hub and 1225 must remain.
    for (int i = 0; i < 50; ++i) w.add(btVector3(0.01f * static_cast<float>(i), 0, 0));
    w.world.performDiscreteCollisionDetection();
    // Fetched before the removal, which clears the object's handle.
    btBroadphaseProxy* proxy = hub->getBroadphaseHandle();
    EXPECT_EQ(listed.pairsOf(proxy), 50);
    const int before = listed.getNumOverlappingPairs();
    w.world.removeCollisionObject(hub);
    EXPECT_EQ(listed.getNumOverlappingPairs(), before - 50);
    EXPECT_EQ(hub->getUserIndex3(), -1);
    for (int i = 0; i < listed.getNumOverlappingPairs(); ++i) {
        const btBroadphasePair& p = listed.getOverlappingPairArrayPtr()[i];
        EXPECT_NE(p.m_pProxy0->m_clientObject, hub);
        EXPECT_NE(p.m_pProxy1->m_clientObject, hub);
    }
}
