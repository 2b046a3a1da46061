// The home view's looping road: the chain's start, the leapfrog on "roadSpawn"
// volumes met by a real body, and the jump to the gameplay start.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "track/SartingRoadsLooper.h"

using namespace spin;

namespace {
constexpr float frame = 1.0f / 60.0f;
constexpr float L = SartingRoadsLooper::roadLength;

struct Chain {
    std::vector<GameObject*> roads;
    GameObject* top = nullptr;
    SartingRoadsLooper* looper = nullptr;
};

// Three roads (each with a "cube (1)" child) and a top moving along +z at
// 200 units per second, gravity off, starting at z.
Chain makeChain(float topZ) {
    ConstructionScope building;
    Chain c;
    for (int i = 0; i < 3; ++i) {
        GameObject* road = GameObject::create("Road" + std::to_string(i));
        GameObject::create("cube (1)", &road->transform());
        c.roads.push_back(road);
    }
    c.top = GameObject::create("Top");
    c.top->transform().setPosition({0, 1, topZ});
    auto* body = c.top->addComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setVelocity({0, 0, 200});
    c.top->addComponent<SphereCollider>()->setRadius(1.5f);
    c.looper = c.top->addComponent<SartingRoadsLooper>();
    for (GameObject* r : c.roads) c.looper->startingRoads.emplace_back(&r->transform());
    return c;
}

void addSpawnVolume(float z) {
    GameObject* v = GameObject::create("RoadSpawn");
    v->tag = "roadSpawn";
    v->transform().setPosition({0, 1, z});
    auto* box = v->addComponent<BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({30, 10, 6});
}

float z(const GameObject* g) {
    return g->transform().position().z;
}
} // namespace

TEST(SartingRoadsLooper, ThreeRoadsStartInARowFromStartPointOnZ) {
    Chain c = makeChain(0);
    c.roads[1]->transform().setPosition({5, 3, -40}); // wherever the scene left them
    Engine::runFrames(1, frame);
    EXPECT_EQ(SartingRoadsLooper::instance.get(), c.looper);
    EXPECT_EQ(c.roads[0]->transform().position(), Vec3(0, 0, 4000));
    EXPECT_EQ(c.roads[1]->transform().position(), Vec3(0, 0, 4656.5f));
    EXPECT_EQ(c.roads[2]->transform().position(), Vec3(0, 0, 5313));
    EXPECT_EQ(c.looper->currentRoadIndex, 0);
    EXPECT_EQ(c.looper->nextRoadIndex, 1);
    EXPECT_EQ(c.looper->lastRoadIndex, 2);
}

TEST(SartingRoadsLooper, RoadSpawnMovesThePieceBehindAheadOncePerTwoSeconds) {
    Chain c = makeChain(0);
    addSpawnVolume(50);  // met after 0.25 s
    addSpawnVolume(150); // met 0.5 s later: still transpositioning
    addSpawnVolume(700); // met at 3.5 s: moves again
    Engine::runFrames(1, frame);

    Engine::runGameSeconds(0.4f, frame);
    EXPECT_FLOAT_EQ(z(c.roads[0]), 4000 + 3 * L);
    EXPECT_FLOAT_EQ(z(c.roads[1]), 4000 + L);
    EXPECT_EQ(c.looper->currentRoadIndex, 1);
    EXPECT_EQ(c.looper->nextRoadIndex, 2);
    EXPECT_EQ(c.looper->lastRoadIndex, 0);
    EXPECT_TRUE(c.looper->transpositioning);

    Engine::runGameSeconds(0.5f, frame);
    ASSERT_GT(c.top->transform().position().z, 160);
    EXPECT_FLOAT_EQ(z(c.roads[1]), 4000 + L); // the second volume moved nothing
    EXPECT_EQ(c.looper->currentRoadIndex, 1);

    Engine::runGameSeconds(1.5f, frame);
    EXPECT_FALSE(c.looper->transpositioning); // 2 s after the first move
    Engine::runGameSeconds(1.2f, frame);
    ASSERT_GT(c.top->transform().position().z, 710);
    EXPECT_FLOAT_EQ(z(c.roads[1]), 4000 + 4 * L);
    EXPECT_EQ(c.looper->currentRoadIndex, 2);
    EXPECT_EQ(c.looper->nextRoadIndex, 0);
    EXPECT_EQ(c.looper->lastRoadIndex, 1);
}

TEST(SartingRoadsLooper, OtherVolumesMoveNothing) {
    Chain c = makeChain(0);
    GameObject* v = GameObject::create("Other");
    v->tag = "boost";
    v->transform().setPosition({0, 1, 30});
    auto* box = v->addComponent<BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({30, 10, 6});
    Engine::runGameSeconds(0.5f, frame);
    EXPECT_FLOAT_EQ(z(c.roads[0]), 4000);
    EXPECT_FALSE(c.looper->transpositioning);
}

TEST(SartingRoadsLooper, JumpToGameplayKeepsTheOffsetAroundTheStartAndHidesTheCubes) {
    Chain c = makeChain(4100);
    c.top->getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    Engine::runFrames(1, frame);
    c.roads[0]->transform().setPosition({0, 2, 4000});
    c.looper->jumpToGameplay(-250);
    // The top stood 100 ahead of the current piece's origin, so the piece lands 100 behind the start.
    EXPECT_EQ(c.roads[0]->transform().position(), Vec3(0, 2, -350));
    EXPECT_EQ(c.roads[1]->transform().position(), Vec3(0, 2, -350 + L));
    EXPECT_FALSE(c.roads[0]->transform().find("cube (1)")->gameObject().activeSelf());
    EXPECT_FALSE(c.roads[1]->transform().find("cube (1)")->gameObject().activeSelf());
    EXPECT_TRUE(c.roads[2]->transform().find("cube (1)")->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(z(c.roads[2]), 5313);
}
