#pragma once
// Headless race scenes: the run's managers, opponent tops from the level
// piece builder, the rank board from the HUD builder, and a stand-in for the
// player's top (a kinematic sphere tagged "Player" that the test moves), so
// that every volume fires through the real physics layer. A movement
// controller without its steps is there only for the grounded and dead
// flags the race reads. Frames are 1/50 s: one physics step each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/interface/FaceArt.h"
#include "content/interface/RankBoard.h"
#include "content/prefabs/OpponentTop.h"
#include "content/prefabs/TrackPieces.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/LevelManager.h"
#include "opponents/CheckPositionManager.h"
#include "opponents/MissedOppDashEffect.h"
#include "opponents/OppFacialExprScript.h"
#include "opponents/OpponentMovement.h"
#include "opponents/RankPalletsManager.h"
#include "opponents/RollOn.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/MovementController.h"
#include "roster/GameStatistics.h"

namespace racetest {

using namespace spin;

constexpr float stepTime = 0.02f;

class RaceTest : public testing::Test {
protected:
    LogCapture log;
    GameManager* gm = nullptr;
    LevelManager* lm = nullptr;
    MovementController* flags = nullptr;
    GameObject* player = nullptr;
    RankPalletsManager* board = nullptr;
    CheckPositionManager* positions = nullptr;

    void SetUp() override {
        Log::setQuiet(true);
        Prefs::close();
        GameStatistics::loadAll();
    }
    void TearDown() override { Log::setQuiet(false); }

    // Managers of a level numbered `level`, in gameplay.
    void buildSpine(int level = 3) {
        auto* managers = GameObject::create("Managers");
        managers->addComponent<GlobalValues>();
        gm = managers->addComponent<GameManager>();
        gm->levelDistance = 100000;
        lm = managers->addComponent<LevelManager>();
        lm->playingLevelNum = level;
        GameObject::create("Main Camera")->tag = "MainCamera";
        GameObject* holder = GameObject::create("TopFlags");
        flags = holder->addComponent<MovementController>();
        flags->setEnabled(false);
        flags->isGrounded = true;
        GlobalValues::gameStarted = true;
    }

    // The stand-in top at (x, 1.5, z).
    void spawnPlayer(float x, float z) {
        player = GameObject::create("PlayerTop");
        player->tag = "Player";
        auto* body = player->addComponent<Rigidbody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
        player->addComponent<SphereCollider>()->setRadius(1.5f);
        player->transform().setPosition(Vec3(x, 1.5f, z));
    }

    static GameObject* opponent(Vec3 at, OpponentSettings s = {}) {
        GameObject* o = buildOpponentTop(s);
        o->transform().setPosition(at);
        return o;
    }
    static OpponentMovement* movementOf(GameObject* o) { return o->getComponent<OpponentMovement>(); }
    static RollOn* dashOf(GameObject* o) { return o->transform().child(5)->gameObject().getComponent<RollOn>(); }

    // The race's scene parts: position keeper over `opponents` (in start
    // order), faces, miss flags and a rank board on a canvas.
    void buildRace(const std::vector<GameObject*>& opponents) {
        GameObject* race = GameObject::create("Race");
        race->addComponent<MissedOppDashEffect>();
        auto* faces = race->addComponent<OppFacialExprScript>();
        faces->oppFacialMats = faceart::opponentPool().materials;
        faces->oppFacialUIs = faceart::opponentPool().sprites;
        Canvas* canvas = Canvas::create("Canvas");
        GameObject* panel = &RectTransform::create("RankPallets", &canvas->transform())->gameObject();
        board = buildRankBoard(*panel);
        positions = race->addComponent<CheckPositionManager>();
        for (GameObject* o : opponents) positions->opponents.emplace_back(&o->transform());
    }

    void movePlayer(float x, float z) const { player->transform().setPosition(Vec3(x, 1.5f, z)); }
    // Moves the stand-in to z in one frame (through whatever lies between, in small steps).
    void glide(float x, float toZ, float perStep = 2) const {
        float z = player->transform().position().z;
        while (z < toZ) {
            z = std::min(toZ, z + perStep);
            movePlayer(x, z);
            steps();
        }
    }
    static void steps(int n = 1) { Engine::runFrames(n, stepTime); }
    static void seconds(float s) { steps(static_cast<int>(s / stepTime + 0.5f)); }
};

} // namespace racetest
