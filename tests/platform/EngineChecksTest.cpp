// Engine misuse stops the program where the checks are on (debug builds and
// the sanitized build); elsewhere these are skipped.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletWorld.h"

using namespace spin;

namespace {
class EngineChecks : public testing::Test {
protected:
    void SetUp() override {
        if (!SPIN_CHECKS_ON) GTEST_SKIP() << "engine checks are compiled out of this build";
        // The prefs store runs threads of its own: the child starts afresh.
        testing::FLAGS_gtest_death_test_style = "threadsafe";
        Engine::reset();
    }
};

// Calls the frame again from its own update.
class Reenters : public Component {
public:
    void update() override { Engine::frame(1.0f / 60.0f); }
};

// Adds an object from inside Bullet's step, as a callback during it could.
struct AddsDuringStep {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    BulletWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape shape{1};
    btCollisionObject extra;

    AddsDuringStep() {
        extra.setCollisionShape(&shape);
        world.setInternalTickCallback(
            [](btDynamicsWorld* w, btScalar) {
                auto* self = static_cast<AddsDuringStep*>(w->getWorldUserInfo());
                w->addCollisionObject(&self->extra);
            },
            this);
    }
    ~AddsDuringStep() {
        if (extra.getBroadphaseHandle()) world.removeCollisionObject(&extra);
    }
};
} // namespace

TEST_F(EngineChecks, ReachingThroughAnEmptyOrDestroyedRefStops) {
    Ref<GameObject> empty;
    EXPECT_DEATH((void)empty->name.size(), "empty or destroyed Ref");
    GameObject* g = GameObject::create("gone");
    Ref<GameObject> stale = g;
    EXPECT_EQ(&*stale, g); // a live target passes
    destroy(g);
    Engine::runFrames(1);
    EXPECT_DEATH((void)stale->name.size(), "empty or destroyed Ref");
    EXPECT_DEATH((void)*stale, "empty or destroyed Ref");
}

TEST_F(EngineChecks, EnteringTheFrameFromInsideAFrameStops) {
    GameObject::create("loop")->addComponent<Reenters>();
    EXPECT_DEATH(Engine::runFrames(2), "inside a frame");
}

TEST_F(EngineChecks, ChangingThePhysicsWorldWhileItStepsStops) {
    EXPECT_DEATH(
        {
            AddsDuringStep w;
            w.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        },
        "added while the physics world steps");
    AddsDuringStep outside; // between steps the same addition is fine
    outside.world.setInternalTickCallback(nullptr);
    outside.world.addCollisionObject(&outside.extra, 1, -1);
    outside.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    EXPECT_EQ(outside.world.getNumCollisionObjects(), 1);
}
