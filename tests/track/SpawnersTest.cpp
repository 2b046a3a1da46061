// Pieces laid before the first frame (roads end to end, score circles at
// their points) and the brick colours' single instance.
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "track/CoinPickup.h"
#include "track/ColorRefGroundBricks.h"
#include "track/SetSpawner.h"
#include "track/TerrainObjectPool.h"
#include "track/collectableSpawner.h"

using namespace spin;
using namespace spin::tracktest;

namespace {
// The lambda holds the pointer and not a copy of the text, so `name` must outlive the prefab; the
// string literals passed here do. Each call makes a new object, and its name is what tells which
// template a piece came from.
Prefab named(const char* name) {
    return [name] { return GameObject::create(name); };
}
} // namespace

// Shows the spacing rule: the spawn point moves on by 487 for each piece and holds the position of
// the last one laid. From -487, three pieces land at z 0, 487 and 974.
TEST(SetSpawner, OneTemplateIsLaidEndToEndFromZZero) {
    GameObject* parent = GameObject::create("Roads");
    auto* s = GameObject::create("Spawner")->addComponent<SetSpawner>();
    s->roads = {named("RoadA")};
    s->noOfRoadsRequired = 3;
    s->RoadParent = &parent->transform();
    Engine::runFrames(1, frame);
    ASSERT_EQ(parent->transform().childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parent->transform().child(i)->gameObject().name, "RoadA");
        EXPECT_EQ(parent->transform().child(i)->position(), Vec3(0, 0, 487.0f * static_cast<float>(i)));
    }
    // The last piece's own position, not the place where a fourth would go: -487 + 3 * 487 = 974.
    EXPECT_EQ(s->oldSpawnPoint, Vec3(0, 0, 974));
}

// Repeats the laying under twenty seeds, because a template drawn at random could still give two
// of "RoadA" by luck under one seed. `noOfRoadsRequired` is left as it is, so the count of 2 also
// holds its default.
TEST(SetSpawner, WithTwoTemplatesItAlwaysLaysTheFirst) {
    for (int seed = 1; seed <= 20; ++seed) {
        Engine::reset();
        // Seeded after the reset and before the frame that is run, so each pass lays its pieces
        // under its own seed.
        Random::seed(static_cast<unsigned>(seed));
        GameObject* parent = GameObject::create("Roads");
        auto* s = GameObject::create("Spawner")->addComponent<SetSpawner>();
        s->roads = {named("RoadA"), named("RoadB")};
        s->RoadParent = &parent->transform();
        Engine::runFrames(1, frame);
        ASSERT_EQ(parent->transform().childCount(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(parent->transform().child(i)->gameObject().name, "RoadA") << "seed " << seed;
        EXPECT_EQ(parent->transform().child(1)->position(), Vec3(0, 0, 487));
    }
}

TEST(SetSpawner, WithoutTemplatesItSaysSoAndLaysNothing) {
    // Must exist before the frame runs, or the message would be logged with nothing capturing it.
    LogCapture log;
    auto* s = GameObject::create("Spawner")->addComponent<SetSpawner>();
    Engine::runFrames(1, frame);
    EXPECT_TRUE(log.contains("SetSpawner on Spawner: no road templates"));
    // The untouched starting value: one piece length behind zero, which is what puts a first piece
    // at z 0.
    EXPECT_EQ(s->oldSpawnPoint, Vec3(0, 0, -487));
}

TEST(collectableSpawner, PutsACircleAtEachPointAsItsChild) {
    auto* s = GameObject::create("Spawner")->addComponent<collectableSpawner>();
    s->scoreCircleTemplate = named("ScoreCircle");
    std::vector<GameObject*> points;
    for (int i = 0; i < 3; ++i) {
        points.push_back(GameObject::create("Point"));
        points.back()->transform().setPosition({static_cast<float>(i), 2, 40.0f * static_cast<float>(i)});
        // The turn gives the rotation check below something to catch: a circle that simply
        // inherited its parent's rotation would be 30 degrees off in the world.
        points.back()->transform().setEulerAngles({0, 30, 0});
        s->spawnPoint.emplace_back(&points.back()->transform());
    }
    Engine::runFrames(1, frame);
    for (GameObject* p : points) {
        ASSERT_EQ(p->transform().childCount(), 1);
        Transform* c = p->transform().child(0);
        EXPECT_EQ(c->gameObject().name, "ScoreCircle");
        EXPECT_NEAR(math::distance(c->position(), p->transform().position()), 0, 1e-4);
        EXPECT_LT(math::angle(c->rotation(), math::identity()), 0.01f); // no rotation of its own in the world
    }
}

TEST(ColorRefGroundBricks, LatestIsTheInstanceUntilDestroyed) {
    GameObject* g = GameObject::create("Bricks");
    auto* c = g->addComponent<ColorRefGroundBricks>();
    // Checked with no frame run since the component was added, so `instance` has to be set as part
    // of adding it.
    EXPECT_EQ(ColorRefGroundBricks::instance.get(), c);
    EXPECT_EQ(c->brickColor, Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
    EXPECT_EQ(c->brickResetColor, Color(0, 1, 1, 1));
    destroy(g);
    Engine::runFrames(1, frame);
    EXPECT_FALSE(ColorRefGroundBricks::instance);
}

TEST(CoinPickup, AnythingTouchingItTakesItOutOfThePool) {
    GameObject* coins[2];
    auto* pool = GameObject::create("Terrain")->addComponent<TerrainObjectPool>();
    // The coins stand 50 apart and their boxes are 10 wide, so a visitor of radius 1 at the second
    // coin cannot touch the first.
    for (int i = 0; i < 2; ++i) {
        coins[i] = volume("Untagged", {static_cast<float>(i) * 50, 0, 0});
        coins[i]->addComponent<CoinPickup>();
        pool->objects.emplace_back(coins[i]);
    }
    // Tagged "Untagged" rather than the default "Player", to show that the pickup does not depend
    // on the visitor's tag.
    GameObject* ball = visitor("Untagged");
    settle();
    enter(ball, coins[1]);
    // An assertion that stops the test, since the next line reads element 0 and would be out of
    // range on an empty pool.
    ASSERT_EQ(pool->objects.size(), 1u);
    EXPECT_EQ(pool->objects[0].get(), coins[0]);
}

// With no pool set up here to leave, a touched coin must stay as it was: still active and not on
// its way to being destroyed.
TEST(CoinPickup, WithoutAPoolNothingHappens) {
    GameObject* coin = volume("Untagged");
    coin->addComponent<CoinPickup>();
    GameObject* ball = visitor();
    settle();
    enter(ball, coin);
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_FALSE(coin->isDestroying());
}
