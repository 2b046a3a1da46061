// A kinematic prop that code leaves alone sleeps, with the triggers it
// carries: its pairs with what sleeps too (the road) are no longer tested,
// yet every trigger rule holds as before.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "tests/physics/PhysicsFixture.h"

using namespace spin;
using namespace spin::test;

namespace {
// How many times Bullet has refreshed the contact of the pair of these two colliders' objects, or -1.
int refreshes(const Collider& a, const Collider& b) {
    btDispatcher& d = *PhysicsWorld::get().bullet().getDispatcher();
    for (int m = 0; m < d.getNumManifolds(); ++m) {
        const btPersistentManifold& man = *d.getManifoldByIndexInternal(m);
        const int s0 = man.getBody0()->getUserIndex(), s1 = man.getBody1()->getUserIndex();
        const bool kinds =
            man.getBody0()->getUserIndex2() == ProxyCollider && man.getBody1()->getUserIndex2() == ProxyCollider;
        if (!kinds || man.getNumContacts() == 0) continue;
        const Collider* c0 = PhysicsWorld::get().colliderSlot(s0).collider;
        const Collider* c1 = PhysicsWorld::get().colliderSlot(s1).collider;
        if ((c0 == &a && c1 == &b) || (c0 == &b && c1 == &a)) return man.getContactPoint(0).getLifeTime();
    }
    return -1;
}

// A kinematic root with only a trigger around it (over the road), left alone
// for ten steps so that it falls asleep.
GameObject* bareScatter(BoxCollider*& trigger) {
    GameObject* root = object("prop", {0, 1, 0});
    root->addComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* volume = object("scatter", {0, 0, 0}, &root->transform());
    trigger = box(volume, {3, 3, 3}, true);
    steps(10);
    return root;
}

struct Prop {
    Rigidbody* body;
    BoxCollider* scatter; // the trigger it carries
    Recorder* seen;
};

// A kinematic block standing on the road with a trigger around it that overlaps the road.
Prop propOnRoad(GameObject* road) {
    GameObject* root = object("prop", {0, 1, 0});
    box(root, {1, 1, 1});
    Rigidbody* rb = root->addComponent<Rigidbody>();
    rb->setIsKinematic(true);
    GameObject* volume = object("scatter", {0, 0, 0}, &root->transform());
    BoxCollider* trigger = box(volume, {3, 3, 3}, true);
    return {rb, trigger, volume->addComponent<Recorder>()};
}
} // namespace

TEST(SleepingKinematic, AStillPropSleepsAndStopsBeingTestedAgainstTheRoad) {
    GameObject* road = object("road", {0, -0.5f, 0});
    BoxCollider* roadBox = box(road, {20, 1, 20});
    Prop prop = propOnRoad(road);
    steps(5); // awake for its first steps, then asleep
    EXPECT_TRUE(prop.body->isSleeping());
    const int before = refreshes(*prop.scatter, *roadBox);
    ASSERT_GE(before, 0) << "the trigger touched the road";
    const long stayFrom = Time::frameCount;
    steps(20);
    EXPECT_EQ(refreshes(*prop.scatter, *roadBox), before) << "no pair test while both sleep";
    // The rules are those of an awake trigger: a stay every step, no exit.
    const std::vector<long> stays = prop.seen->frames("tstay");
    EXPECT_EQ(std::count_if(stays.begin(), stays.end(), [&](long f) { return f > stayFrom; }), 20);
    EXPECT_EQ(prop.seen->count("texit"), 0);
}

TEST(SleepingKinematic, ASleepingPropsTriggerStillMeetsAMovingBody) {
    Physics::gravity = Vec3(0);
    GameObject* road = object("road", {0, -0.5f, 0});
    box(road, {20, 1, 40});
    Prop prop = propOnRoad(road);
    steps(5); // awake for its first steps, then asleep
    ASSERT_TRUE(prop.body->isSleeping());
    GameObject* top = object("top", {1.2f, 1, -10}); // beside the block, through the trigger
    Rigidbody* rb = ball(top, 0.5f);
    rb->setVelocity({0, 0, 10});
    steps(100);
    int enters = 0, exits = 0;
    for (const auto& e : prop.seen->events) {
        if (e.other != top->getComponent<SphereCollider>()) continue;
        enters += e.kind == "tenter";
        exits += e.kind == "texit";
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
}

TEST(SleepingKinematic, MovingAPropWakesItAndItsTriggerLeavesTheRoad) {
    GameObject* road = object("road", {0, -0.5f, 0});
    BoxCollider* roadBox = box(road, {20, 1, 20});
    Prop prop = propOnRoad(road);
    steps(5); // awake for its first steps, then asleep
    ASSERT_TRUE(prop.body->isSleeping());
    for (int i = 0; i < 10; ++i) {
        prop.body->transform().translate({0, 1, 0}, Space::World);
        steps(1);
        EXPECT_FALSE(prop.body->isSleeping()) << "step " << i;
    }
    int exits = 0;
    for (const auto& e : prop.seen->events) exits += e.kind == "texit" && e.other == roadBox;
    EXPECT_EQ(exits, 1);
    steps(2);
    EXPECT_TRUE(prop.body->isSleeping()) << "asleep again once code stops moving it";
    EXPECT_EQ(prop.body->velocity(), Vec3(0));
}

// Nobody listens to the stays of a still prop's trigger on the road, so they
// are skipped; a listener that turns up later hears every stay from then on.
TEST(SleepingKinematic, AListenerAddedToARestingPairHearsEachStay) {
    GameObject* road = object("road", {0, -0.5f, 0});
    box(road, {20, 1, 20});
    BoxCollider* trigger = nullptr;
    GameObject* root = bareScatter(trigger);
    ASSERT_TRUE(root->getComponent<Rigidbody>()->isSleeping());
    auto staysFromTrigger = [&](const Recorder& r) {
        int n = 0;
        for (const auto& e : r.events) n += e.kind == "tstay" && e.other == trigger;
        return n;
    };
    auto* roadSeen = road->addComponent<Recorder>();
    steps(3);
    EXPECT_EQ(staysFromTrigger(*roadSeen), 3);
    EXPECT_EQ(roadSeen->count("tenter"), 0) << "the pair went on; it did not begin again";
    auto* propSeen = root->addComponent<Recorder>(); // on the body's object: hears its trigger's pairs too
    steps(2);
    EXPECT_EQ(staysFromTrigger(*roadSeen), 5);
    int propStays = 0;
    for (const auto& e : propSeen->events) propStays += e.kind == "tstay";
    EXPECT_EQ(propStays, 2);
}

// The pairs of a sleeping prop are read once and kept while nothing about them
// changes: the block's contact with the road keeps its points, and one of the
// prop's pairs ending leaves the others staying.
TEST(SleepingKinematic, RestingPairsKeepTheirPointsAndOutliveAPairThatEnds) {
    GameObject* road = object("road", {0, -0.5f, 0});
    box(road, {20, 1, 20});
    auto* roadSeen = road->addComponent<Recorder>();
    GameObject* root = object("prop", {0, 0.49f, 0});
    BoxCollider* block = box(root, {1, 1, 1});
    root->addComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* volume = object("scatter", {0, 0.49f, 0}, &root->transform());
    BoxCollider* trigger = box(volume, {8, 1, 1}, true);
    GameObject* crate = object("crate", {3, 0.5f, 0});
    BoxCollider* crateBox = box(crate, {1, 1, 1}, true);
    auto* crateSeen = crate->addComponent<Recorder>();
    steps(5);
    ASSERT_TRUE(root->getComponent<Rigidbody>()->isSleeping());
    auto heard = [&](const Recorder& r, const char* kind, const Collider* from) {
        std::vector<const Recorder::Event*> out;
        for (const auto& e : r.events)
            if (e.kind == kind && e.other == from) out.push_back(&e);
        return out;
    };
    const std::size_t before = heard(*roadSeen, "stay", block).size();
    ASSERT_GT(before, 0u);
    const std::vector<ContactPoint> points = heard(*roadSeen, "stay", block).back()->contacts;
    ASSERT_FALSE(points.empty());
    const std::size_t crateStays = heard(*crateSeen, "tstay", trigger).size();
    steps(3);
    const auto stays = heard(*roadSeen, "stay", block);
    ASSERT_EQ(stays.size(), before + 3);
    for (std::size_t i = before; i < stays.size(); ++i) {
        ASSERT_EQ(stays[i]->contacts.size(), points.size());
        for (std::size_t k = 0; k < points.size(); ++k) EXPECT_EQ(stays[i]->contacts[k].point, points[k].point);
    }
    ASSERT_EQ(heard(*crateSeen, "tstay", trigger).size(), crateStays + 3);
    crateBox->setEnabled(false); // its pair with the trigger ends without a call
    const std::size_t roadTriggerStays = heard(*roadSeen, "tstay", trigger).size();
    steps(3);
    EXPECT_EQ(heard(*roadSeen, "tstay", trigger).size(), roadTriggerStays + 3);
    EXPECT_EQ(heard(*roadSeen, "stay", block).size(), before + 6);
    EXPECT_EQ(heard(*crateSeen, "tstay", trigger).size(), crateStays + 3);
    EXPECT_EQ(crateSeen->count("texit"), 0);
}

namespace {
// Puts a listener on another object when its own object's trigger first meets something.
class AttachOnEnter : public Component {
public:
    GameObject* target = nullptr;
    Recorder* added = nullptr;
    void onTriggerEnter(Collider&) override {
        if (!added) added = target->addComponent<Recorder>();
    }
};
} // namespace

// A callback that attaches a listener part-way through a step: the resting
// pairs still to come in that step are heard at once, not from the next step.
TEST(SleepingKinematic, AListenerAttachedByAnEarlierPairHearsTheRestingStaysOfTheSameStep) {
    GameObject* road = object("road", {0, -0.5f, 0});
    box(road, {20, 1, 20});
    // Made before the prop, so its pair with the road comes first in a step.
    GameObject* mover = object("mover", {8, 5, 0});
    mover->addComponent<Rigidbody>()->setIsKinematic(true);
    box(mover, {1, 1, 1}, true);
    auto* attach = mover->addComponent<AttachOnEnter>();
    attach->target = road;
    BoxCollider* trigger = nullptr;
    GameObject* root = bareScatter(trigger);
    ASSERT_TRUE(root->getComponent<Rigidbody>()->isSleeping());
    ASSERT_EQ(attach->added, nullptr);

    mover->transform().setPosition({8, 0, 0}); // into the road
    steps(1);
    ASSERT_NE(attach->added, nullptr) << "the mover met the road";
    auto staysFromTrigger = [&] {
        int n = 0;
        for (const auto& e : attach->added->events) n += e.kind == "tstay" && e.other == trigger;
        return n;
    };
    EXPECT_EQ(staysFromTrigger(), 1);
    steps(2);
    EXPECT_EQ(staysFromTrigger(), 3);
}

// Static colliders that code moves wake a sleeping prop only when one comes
// near it; the moves of the others, however many, leave it asleep.
TEST(SleepingKinematic, AStaticColliderMovedIntoASleepingPropsTriggerIsMet) {
    GameObject* road = object("road", {0, -0.5f, 0});
    box(road, {20, 1, 200});
    Prop prop = propOnRoad(road);
    std::vector<GameObject*> far;
    for (int i = 0; i < 6; ++i) {
        far.push_back(object("mover", {-5.0f + 2.0f * i, 1, 60}));
        box(far.back(), {1, 1, 1});
    }
    GameObject* door = object("door", {0, 1, 30});
    BoxCollider* doorBox = box(door, {2, 2, 1});
    steps(5);
    ASSERT_TRUE(prop.body->isSleeping());
    auto moveFar = [&](int step) {
        for (GameObject* g : far) g->transform().translate({0, 0, step % 2 ? 0.5f : -0.5f}, Space::World);
    };
    for (int i = 0; i < 10; ++i) {
        moveFar(i);
        steps(1);
        EXPECT_TRUE(prop.body->isSleeping()) << "step " << i;
    }
    // The door slides toward the prop a unit a step, through its trigger and out beyond.
    int enter = -1, exit = -1;
    for (int i = 0; i < 60; ++i) {
        moveFar(i);
        door->transform().translate({0, 0, -1}, Space::World);
        steps(1);
        for (const auto& e : prop.seen->events)
            if (e.other == doorBox && e.frame == Time::frameCount) {
                if (e.kind == "tenter") enter = i;
                if (e.kind == "texit") exit = i;
            }
    }
    int enters = 0, exits = 0;
    for (const auto& e : prop.seen->events) {
        enters += e.kind == "tenter" && e.other == doorBox;
        exits += e.kind == "texit" && e.other == doorBox;
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_GT(enter, 20) << "met when it came near, not before";
    EXPECT_GT(exit, enter);
}
