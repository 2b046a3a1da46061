#pragma once
// Headless scenes for the player's top: the real top prefab on real road
// pieces, with the run spine's managers, a camera rig and stored preferences
// in memory. Frames are 1/50 s unless a test says otherwise, so that every
// frame runs exactly one physics step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/CustomSmoothFollow.h"
#include "content/prefabs/PlayerTop.h"
#include "content/prefabs/TrackPieces.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/ScoreManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Analytics.h"
#include "player/MovementController.h"
#include "roster/GameStatistics.h"

namespace playertest {

using namespace spin;

constexpr float stepTime = 0.02f;

class PlayerTest : public testing::Test {
protected:
    LogCapture log;
    GameManager* gm = nullptr;
    GameObject* top = nullptr;
    MovementController* mc = nullptr;
    Rigidbody* body = nullptr;
    Transform* startPoint = nullptr;
    Transform* rig = nullptr;

    void SetUp() override {
        Log::setQuiet(true);
        Prefs::close();
        Analytics::clear();
        GameStatistics::loadAll();
    }
    void TearDown() override { Log::setQuiet(false); }

    // Managers and the camera rig of a level; `distance` is the level's length.
    void buildSpine(int distance = 100000) {
        auto* managers = GameObject::create("Managers");
        managers->addComponent<GlobalValues>();
        gm = managers->addComponent<GameManager>();
        gm->levelDistance = distance;
        managers->addComponent<ScoreManager>();
        GameObject* rigObject = GameObject::create("CameraRig");
        rigObject->addComponent<CustomSmoothFollow>()->setEnabled(false);
        rig = &rigObject->transform();
        GameObject::create("Main Camera", rig)->tag = "MainCamera";
        startPoint = &GameObject::create("StartPoint")->transform();
    }

    // A straight road from z = from to z = to.
    static GameObject* road(float from, float to) {
        GameObject* r = buildRoadPiece(to - from);
        r->transform().setPosition(Vec3(0, 0, (from + to) * 0.5f));
        return r;
    }

    // Places any piece at `at`.
    static GameObject* place(GameObject* piece, Vec3 at) {
        piece->transform().setPosition(at);
        return piece;
    }

    // The player's top standing at `at` (its start point is put there too).
    void spawnTop(Vec3 at = Vec3(0, playerTopRadius, 0)) {
        startPoint->setPosition(at);
        top = instantiate([] { return buildPlayerTop(); }, at, Quat(1, 0, 0, 0));
        mc = top->getComponent<MovementController>();
        mc->startPoint = startPoint;
        body = top->getComponent<Rigidbody>();
    }

    // The top hanging in the air with the pull of gravity off: only this
    // component's own pushes change its velocity.
    void spawnFloatingTop(Vec3 at = Vec3(0, 50, 0)) {
        spawnTop(at);
        body->setUseGravity(false);
    }

    // Frames of one physics step each.
    static void steps(int n = 1) { Engine::runFrames(n, stepTime); }
    static void seconds(float s) { steps(static_cast<int>(s / stepTime + 0.5f)); }

    Vec3 velocity() const { return body->velocity(); }
    void setVelocity(Vec3 v) { body->setVelocity(v); }
};

} // namespace playertest
