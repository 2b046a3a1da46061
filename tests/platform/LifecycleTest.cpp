/*
 * Runs the engine a set number of frames at a time and compares the callbacks, counts and handles
 * that result with exact expectations. The lifecycle tests attach probes that append their
 * callbacks to one shared list, which the fixture empties before each test, so call order can be
 * checked as a vector comparison. Weak handles show when a destroyed object is really gone, which
 * happens at the end of a frame and not at the call. The lookup and transform tests build small
 * hierarchies and query them directly, without running frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

using namespace spin;

namespace {
// Filled by the probes in call order, across objects; comparing it whole also catches extra calls,
// while back() checks just the latest one.
std::vector<std::string> calls;

// Records every lifecycle call it receives, prefixed with its label.
class Probe : public Component {
public:
    // Read at each call, so a label set after addComponent on an active object comes too late for
    // awake and onEnable.
    std::string label = "p";
    int updates = 0;
    void awake() override { calls.push_back(label + ".awake"); }
    void onEnable() override { calls.push_back(label + ".onEnable"); }
    void start() override { calls.push_back(label + ".start"); }
    void update() override {
        ++updates;
        calls.push_back(label + ".update");
    }
    void onDisable() override { calls.push_back(label + ".onDisable"); }
    void onDestroy() override { calls.push_back(label + ".onDestroy"); }
};

// Counts routine steps; the routine ticks once per frame for ever.
class Ticker : public Component {
public:
    int ticks = 0;
    Routine tick() {
        // The wait comes before the increment, so starting the routine counts nothing by itself
        // and three frames give exactly 3 ticks.
        while (true) {
            co_await nextFrame();
            ++ticks;
        }
    }
};

class LifecycleTest : public testing::Test {
protected:
    void SetUp() override { calls.clear(); }
};
} // namespace

TEST_F(LifecycleTest, AwakeEnableStartBeforeFirstUpdate) {
    auto* p = GameObject::create("a")->addComponent<Probe>();
    // No frame has run yet: on an active object addComponent itself calls awake and onEnable, and
    // start waits for the first frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.awake", "p.onEnable"}));
    Engine::runFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.awake", "p.onEnable", "p.start", "p.update", "p.update"}));
    EXPECT_EQ(p->updates, 2);
}

TEST_F(LifecycleTest, PrefabFieldsAreSetBeforeAwake) {
    // The label is set after addComponent, yet awake must already see it. Instantiating therefore
    // has to hold awake back until the builder returns; otherwise the list would begin with
    // "p.awake".
    Prefab prefab = [] {
        auto* g = GameObject::create("built");
        auto* p = g->addComponent<Probe>();
        p->label = "configured";
        return g;
    };
    instantiate(prefab, Vec3(1, 2, 3), math::identity());
    EXPECT_EQ(calls, (std::vector<std::string>{"configured.awake", "configured.onEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    auto* g = GameObject::create("a");
    // Deactivating before the component is added is what keeps awake from running inside
    // addComponent.
    g->setActive(false);
    auto* p = g->addComponent<Probe>();
    Engine::runFrames(2);
    EXPECT_TRUE(calls.empty());
    g->setActive(true);
    Engine::runFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.awake", "p.onEnable", "p.start", "p.update"}));
    // The two frames spent inactive are not made up for: one active frame gives one update, not
    // three.
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, DisabledComponentKeepsItsRoutinesButDeactivationStopsThem) {
    auto* g = GameObject::create("a");
    auto* t = g->addComponent<Ticker>();
    auto* p = g->addComponent<Probe>();
    t->startRoutine(t->tick());
    Engine::runFrames(3);
    EXPECT_EQ(t->ticks, 3);
    // Both components are disabled, but with different results over the next three frames: the
    // update count stands still while the ticks go from 3 to 6.
    p->setEnabled(false);
    t->setEnabled(false);
    int updatesBefore = p->updates;
    Engine::runFrames(3);
    EXPECT_EQ(p->updates, updatesBefore);
    EXPECT_EQ(t->ticks, 6) << "disabling must not stop routines";
    // Enabled again first, so that the object's deactivation is the one thing left that can stop
    // the routine.
    t->setEnabled(true);
    g->setActive(false);
    Engine::runFrames(3);
    EXPECT_EQ(t->ticks, 6) << "deactivating the object stops them";
    g->setActive(true);
    Engine::runFrames(3);
    EXPECT_EQ(t->ticks, 6) << "they do not come back on reactivation";
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
    auto* parent = GameObject::create("parent");
    auto* child = GameObject::create("child", &parent->transform());
    auto* p = child->addComponent<Probe>();
    // One frame lets the probe start and update once; clearing the list afterwards leaves just
    // what the parent's deactivation causes.
    Engine::runFrames(1);
    calls.clear();
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the child's own flag and stays set; activeInHierarchy also takes the parents
    // into account.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"p.onDisable"}));
    Engine::runFrames(2);
    // The single update dates from before the deactivation; the two frames since added none.
    EXPECT_EQ(p->updates, 1);
    parent->setActive(true);
    EXPECT_EQ(calls.back(), "p.onEnable");
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    auto* g = GameObject::create("doomed");
    auto* child = GameObject::create("child", &g->transform());
    Ref<GameObject> ref = g;
    Ref<GameObject> childRef = child;
    Ref<Probe> probe = child->addComponent<Probe>();

    // A component destroying its object in update still finishes that frame.
    class Killer : public Component {
    public:
        // Limits the killer to one destroy call, however many frames run.
        bool fired = false;
        bool sawAliveAfter = false;
        Ref<GameObject> victim;
        void update() override {
            if (fired) return;
            fired = true;
            destroy(victim.get());
            // Read straight after destroy, within the same update, to show that the call merely
            // schedules the removal.
            sawAliveAfter = static_cast<bool>(victim);
        }
    };
    auto* k = GameObject::create("killer")->addComponent<Killer>();
    // Set after addComponent but before the first frame, because update is the first to read it.
    k->victim = ref;
    Engine::runFrames(1);
    EXPECT_TRUE(k->sawAliveAfter) << "the handle stays valid until the frame ends";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(probe);
    // The probe sits on the child, so this call shows that destroying the parent also tears down
    // the components below it.
    EXPECT_EQ(calls.back(), "p.onDestroy");
    // Of the three objects created, the killer alone is left.
    EXPECT_EQ(World::objectCount(), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyFollowsGameTime) {
    auto* g = GameObject::create("x");
    Ref<GameObject> ref = g;
    destroy(g, 1.5f);
    // Frames last 1/60 s here, so 90 of them make 1.5 s. The test looks at 89 and at 91 (1.517 s),
    // which keeps rounding at the exact boundary from deciding the result.
    Engine::runFrames(89); // 1.483 s
    EXPECT_TRUE(ref);
    Engine::runFrames(2);
    EXPECT_FALSE(ref);

    // At half speed 1.5 s of game time takes 3 s, or 180 frames. After 150 frames the object must
    // still exist; after 190 (1.583 s of game time) it must be gone.
    Time::timeScale = 0.5f;
    auto* slow = GameObject::create("slow");
    Ref<GameObject> slowRef = slow;
    destroy(slow, 1.5f);
    Engine::runFrames(150); // 2.5 s real, 1.25 s game
    EXPECT_TRUE(slowRef);
    Engine::runFrames(40); // past 3 s real
    EXPECT_FALSE(slowRef);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesObjectAlone) {
    auto* g = GameObject::create("x");
    auto* p = g->addComponent<Probe>();
    Ref<Probe> ref = p;
    Engine::runFrames(1);
    destroy(p);
    // Lookup drops the component at once, although the component itself lasts until the frame
    // ends.
    EXPECT_EQ(g->getComponent<Probe>(), nullptr) << "a component being destroyed is not found";
    Engine::runFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(g->components().empty());
    // One more frame shows that no callback follows onDestroy.
    Engine::runFrames(1);
    EXPECT_EQ(calls.back(), "p.onDestroy");
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    class Spawner : public Component {
    public:
        Probe* spawned = nullptr;
        void update() override {
            // The null check makes this spawn once; without it the second frame would replace the
            // pointer with a newer probe.
            if (!spawned) spawned = GameObject::create("late")->addComponent<Probe>();
        }
    };
    auto* s = GameObject::create("s")->addComponent<Spawner>();
    Engine::runFrames(1);
    ASSERT_NE(s->spawned, nullptr);
    // The probe was added while the first frame's updates were running, so it must not be updated
    // in that frame. Its first update comes with the second, giving 1.
    EXPECT_EQ(s->spawned->updates, 0);
    Engine::runFrames(1);
    EXPECT_EQ(s->spawned->updates, 1);
}

TEST(Finding, DepthFirstInHierarchyOrder) {
    auto* a = GameObject::create("a");
    auto* a1 = GameObject::create("a1", &a->transform());
    auto* a1x = GameObject::create("a1x", &a1->transform());
    auto* a2 = GameObject::create("a2", &a->transform());
    auto* b = GameObject::create("b");
    for (auto* g : {a1x, a2, b}) g->tag = "t";
    auto found = GameObject::findGameObjectsWithTag("t");
    EXPECT_EQ(found, (std::vector<GameObject*>{a1x, a2, b}));
    EXPECT_EQ(GameObject::findWithTag("t"), a1x);
    // Hides a1x as well, although a1x itself was not deactivated, so the first match moves on to
    // a2.
    a1->setActive(false);
    EXPECT_EQ(GameObject::findWithTag("t"), a2) << "inactive objects are not found";
    // The path is relative to a and names one child per step; unlike the tag search, it still
    // passes through the inactive a1.
    EXPECT_EQ(a->transform().find("a1/a1x"), &a1x->transform());
    EXPECT_EQ(a->transform().find("nope"), nullptr);

    struct Marker : Component {};
    auto* m1 = a1x->addComponent<Marker>();
    auto* m2 = a2->addComponent<Marker>();
    // m1 comes first in the hierarchy but lies under the inactive a1, so it is skipped unless true
    // is passed to include inactive objects.
    EXPECT_EQ(a->getComponentInChildren<Marker>(), m2);
    EXPECT_EQ(a->getComponentInChildren<Marker>(true), m1);
    EXPECT_EQ(a->getComponentsInChildren<Marker>(true), (std::vector<Marker*>{m1, m2}));
    // The search upwards begins at the object itself, which is why a1x finds its own marker.
    EXPECT_EQ(a1x->getComponentInParent<Marker>(), m1);
}

// Lookups by a base class, by an interface that sits after the Component base
// (so the pointer found is not the component's own), and by an unrelated
// class, each asked twice: the first answer is worked out, the second kept.
namespace {
struct Shape : Component {
    int sides = 0;
};
struct Square : Shape {};
struct Circle : Shape {};
struct Named {
    virtual ~Named() = default;
    virtual std::string title() const = 0;
    std::string padding = "keeps the interface away from offset 0";
};
struct Sign : Component, Named {
    std::string text;
    std::string title() const override { return text; }
};
struct Unrelated : Component {};
} // namespace

TEST(Finding, ByBaseClassAndInterface) {
    auto* g = GameObject::create("g");
    auto* sign = g->addComponent<Sign>();
    sign->text = "hello";
    auto* square = g->addComponent<Square>();
    square->sides = 4;
    auto* circle = g->addComponent<Circle>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Square and circle both fit; the one added first is returned.
        EXPECT_EQ(g->getComponent<Shape>(), square);
        EXPECT_EQ(g->getComponent<Circle>(), circle);
        EXPECT_EQ(g->getComponents<Shape>(), (std::vector<Shape*>{square, circle}));
        EXPECT_EQ(g->getComponent<Unrelated>(), nullptr);
        Named* named = g->getComponent<Named>();
        // The cast from Sign shifts the pointer to the Named part, so equality means the lookup
        // applied the same shift.
        ASSERT_EQ(named, static_cast<Named*>(sign));
        // Going through void pointers compares the raw addresses, with no conversion between the
        // base classes to even them out.
        EXPECT_NE(static_cast<void*>(named), static_cast<void*>(static_cast<Component*>(sign)));
        EXPECT_EQ(named->title(), "hello");
        // Every component matches its common base, so the first one added wins.
        EXPECT_EQ(g->getComponent<Component>(), sign);
    }
    // The rounds above have already had this lookup answered, so a kept answer must not bring back
    // the square now.
    destroy(square);
    EXPECT_EQ(g->getComponent<Shape>(), circle) << "a component being destroyed is passed over";
}

TEST(Transforms, ParentingKeepsOrResetsWorldPose) {
    auto* parent = GameObject::create("p");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setRotation(math::euler(0, 90, 0));
    auto* child = GameObject::create("c");
    child->transform().setPosition({10, 0, 5});
    // True keeps the world pose, so the local pose is recomputed. The child is 5 along world +z
    // from the parent; with the parent's +z turned to world +x, its +x points to world -z, and the
    // offset becomes local x = -5.
    child->transform().setParent(&parent->transform(), true);
    Vec3 wp = child->transform().position();
    EXPECT_NEAR(wp.x, 10, 1e-4);
    EXPECT_NEAR(wp.z, 5, 1e-4);
    // Forward of the parent (+x after a 90 degree turn about y) carries the child.
    Vec3 lp = child->transform().localPosition();
    EXPECT_NEAR(lp.x, -5, 1e-4);
    // The child follows by the same -10 in x and ends at (0, 0, 5).
    parent->transform().setPosition({0, 0, 0});
    EXPECT_NEAR(child->transform().position().x, 0, 1e-4);
    EXPECT_NEAR(child->transform().position().z, 5, 1e-4);
    auto* other = GameObject::create("o");
    // False keeps the local pose instead: (-5, 0, 0) under an unturned parent at the origin is
    // also the world position.
    child->transform().setParent(&other->transform(), false);
    EXPECT_NEAR(child->transform().position().x, -5, 1e-4) << "local pose kept";
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST(Transforms, TranslateAndRotateInBothSpaces) {
    auto* g = GameObject::create("g");
    g->transform().setEulerAngles({0, 90, 0});
    // Without a space argument the move is along the object's own axes, and its +z now points to
    // world +x.
    g->transform().translate({0, 0, 1});
    EXPECT_NEAR(g->transform().position().x, 1, 1e-5);
    g->transform().translate({0, 0, 1}, Space::World);
    EXPECT_NEAR(g->transform().position().z, 1, 1e-5);
    g->transform().rotate({0, 0, 10}, Space::Self);
    Vec3 f = g->transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-5) << "rolling about the own forward axis keeps forward";
    // The object stands at (1, 0, 1), so the target lies straight along world +z.
    g->transform().lookAt(Vec3(1, 0, 11));
    EXPECT_NEAR(g->transform().forward().z, 1, 1e-5);
}

TEST_F(LifecycleTest, AKeptSubscriptionEndsWhenItsComponentIsDestroyed) {
    Engine::reset();
    Event<> ring;
    int heard = 0;
    auto* g = GameObject::create("listener");
    Probe* p = g->addComponent<Probe>();
    // The probe takes over the subscription, which ties the listener's life to its own. The lambda
    // reads the probe through a raw pointer, and since updates is not negative each call adds 1.
    p->keep(ring.subscribe([p, &heard] { heard += p->updates >= 0 ? 1 : 0; }));
    ring.raise();
    destroy(g);
    // Destruction waits for the end of the frame, so the probe and its subscription are gone only
    // after this.
    Engine::runFrames(1);
    ring.raise(); // the lambda reaches the destroyed probe: it must not be called
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(ring.listenerCount(), 0u);
}
