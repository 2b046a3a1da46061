#pragma once
// Headless boss scenes: the race's spine (managers, a stand-in top the test
// moves, a movement controller kept only for its flags) plus a boss from the
// level piece builder, wired the way a level wires it.
#include "tests/opponents/RaceFixture.h"

#include "boss/BossFight.h"
#include "boss/BossMovement.h"
#include "boss/MissedBossDashEffect.h"
#include "content/prefabs/BossPieces.h"
#include "content/scenes/LevelFile.h"
#include "core/ScoreManager.h"
#include "platform/ui/Image.h"

namespace bosstest {

using namespace spin;

class BossTest : public racetest::RaceTest {
protected:
    ScoreManager* score = nullptr;
    GameObject* boss = nullptr;
    GameObject* pieces = nullptr;

    // A boss at (x, 0, z) under a level's piece group, wired, with the start
    // and camera volumes far behind so that only the dash volume is met.
    GameObject* buildBoss(Vec3 at, BossSettings s = {}) {
        s.startDistance = 600;
        s.camDistance = 0;
        pieces = GameObject::create("Manager");
        boss = buildBossTop(s);
        boss->transform().setParent(&pieces->transform(), false);
        boss->transform().setPosition(at);
        buildBossFight(pieces->transform());
        return boss;
    }
    // The boss and its track pieces from level-file entries, placed and wired
    // as a level scene does.
    GameObject* buildFromLevel(const std::string& entries) {
        registerBossPieces();
        std::string error;
        auto layout = parseLevel(R"({"distance": 3000, "pieces": [)" + entries + "]}", "boss-test.json", error);
        EXPECT_TRUE(layout) << error;
        if (!layout) return nullptr;
        pieces = GameObject::create("Manager");
        placePieces(*layout, &pieces->transform());
        buildBossFight(pieces->transform());
        BossFight* f = pieces->getComponentInChildren<BossFight>(true);
        boss = f && f->transform().parent() ? &f->transform().parent()->gameObject() : nullptr;
        return boss;
    }
    bool runUntilLogged(const char* line, float maxSeconds) {
        for (float t = 0; t < maxSeconds; t += racetest::stepTime) {
            if (log.contains(line)) return true;
            steps();
        }
        return log.contains(line);
    }
    void withScore() { score = gm->gameObject().addComponent<ScoreManager>(); }
    BossFight* fight() const { return BossFight::instance.get(); }
    MissedBossDashEffect* miss() const { return MissedBossDashEffect::instance.get(); }
    float fill() const { return fight()->damageSliderImg->fillAmount(); }
    // The stand-in passes through the boss's dash volume and steps back out behind it.
    void dashThrough(float x) {
        const float z = boss->transform().position().z;
        movePlayer(x, z - 6);
        steps();
        movePlayer(x, z);
        steps();
        movePlayer(x, z - 6);
        steps();
    }
};

} // namespace bosstest
