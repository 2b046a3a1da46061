// The missed boss (the camera swing, the charge, the fling and the one game
// over), the dart through a portal and the instruction texts.
#include "tests/boss/BossFixture.h"

#include "boss/BossLevelTextEffect.h"
#include "camera/CamController.h"
#include "camera/CustomSmoothFollow.h"
#include "platform/ui/Text.h"
#include "player/LattuCollision.h"

namespace bosstest {

// Puts the top ahead of the boss and follows the miss that results, then tests the portal and the
// instruction texts on the plain fixture. A miss starts in the step after movePlayer: missedFlag
// is set, the rig is hung on a new CameraParent pivot, and the follow, the controller and the
// boss's run are switched off. The charge, the fling and the game over come in the seconds after
// that. buildMissScene has to run before movePlayer, because it creates the boss, the rig and the
// top that the miss acts on.
class BossMissTest : public BossTest {
protected:
    GameObject* rig = nullptr;

    // A boss at z 100, a camera rig with its follow camera, and the stand-in
    // top (a free body without gravity, so that the fling moves it) at (x, z).
    void buildMissScene(float x, float z) {
        buildSpine(6);
        // The camera that is already in the scene gives up its tag, so that a search for
        // MainCamera can find only the rig's child made below.
        GameObject::findWithTag("MainCamera")->tag = "Untagged";
        rig = GameObject::create("CameraRig");
        rig->transform().setPosition(Vec3(0, 10, -20));
        rig->addComponent<CustomSmoothFollow>();
        rig->addComponent<CamController>();
        GameObject::create("Main Camera", &rig->transform())->tag = "MainCamera";
        buildBoss(Vec3(0, 0, 100));
        spawnPlayer(x, z);
        player->addComponent<LattuCollision>();
        auto* body = player->getComponent<Rigidbody>();
        body->setIsKinematic(false);
        body->setUseGravity(false);
        steps(2);
    }
};

// The limit is strict: with the boss at z 100, a grounded top at 102.5 has not missed it and one
// at 102.6 has. In the air even 40 units ahead is no miss, and neither is being 5 units behind.
TEST_F(BossMissTest, OnlyAGroundedTopMoreThan2Point5UnitsAheadMissesTheBoss) {
    struct Case {
        float ahead;
        bool grounded, missed;
    };
    for (const Case& c :
         {Case{2.5f, true, false}, Case{2.6f, true, true}, Case{40, false, false}, Case{-5, true, false}}) {
        Engine::reset();
        SetUp();
        buildMissScene(6, 0);
        flags->isGrounded = c.grounded;
        movePlayer(6, 100 + c.ahead);
        // The body is not kinematic here, so any leftover speed would shift the top during the
        // step and blur the test at exactly 2.5 units.
        player->getComponent<Rigidbody>()->setVelocity(Vec3(0));
        steps();
        EXPECT_EQ(miss()->missedFlag, c.missed) << c.ahead << " grounded " << c.grounded;
        EXPECT_EQ(bool(MissedBossDashEffect::missGameOverFlag), c.missed) << c.ahead;
        EXPECT_EQ(GameObject::find("CameraParent") != nullptr, c.missed) << c.ahead;
    }
}

// The sign of x has three outcomes for the push but two for the swing: x = 0 swings to 175 like a
// negative x, yet gets no sideways push.
TEST_F(BossMissTest, TheCameraSwingsAndTheTopIsFlungByTheSignOfItsX) {
    struct Case {
        float x, swingY, push;
    };
    for (const Case& c : {Case{3, -175, 100}, Case{-3, 175, -100}, Case{0, 175, 0}}) {
        Engine::reset();
        SetUp();
        buildMissScene(c.x, 0);
        movePlayer(c.x, 110);
        steps();
        ASSERT_TRUE(miss()->missedFlag) << c.x;
        EXPECT_LT(math::angle(miss()->toRotationTemp, math::euler(0, c.swingY, 0)), 0.01f) << c.x;
        GameObject* pivot = GameObject::find("CameraParent");
        ASSERT_NE(pivot, nullptr);
        EXPECT_EQ(rig->transform().parent(), &pivot->transform()) << "the rig hangs on the pivot";
        // Both components must be off during the swing, because the follow places the rig itself
        // and would work against the pivot.
        EXPECT_FALSE(rig->getComponent<CustomSmoothFollow>()->enabled());
        EXPECT_FALSE(rig->getComponent<CamController>()->enabled());
        EXPECT_FALSE(boss->getComponent<BossMovement>()->enabled());
        EXPECT_EQ(player->getComponent<Rigidbody>()->velocity(), Vec3(0)) << "the top stops for the swing";

        seconds(2.2f);
        ASSERT_TRUE(miss()->playerForceFlag) << "the charge reached the top: " << c.x;
        EXPECT_EQ(miss()->playerX, c.push) << c.x;
        const Vec3 v = player->getComponent<Rigidbody>()->velocity();
        EXPECT_GT(v.z, 100) << "flung forward";
        if (c.push == 0) {
            EXPECT_FLOAT_EQ(v.x, 0) << "no sideways push at x = 0";
        } else {
            // The product checks direction more than strength: with a push of -100, a sideways
            // speed of -1 gives 100 and passes, while any speed to the other side fails.
            EXPECT_GT(v.x * c.push, 10) << c.x;
        }
        EXPECT_TRUE(gm->gameOverFlag);
        EXPECT_FALSE(fight()->hit(c.x)) << "a missed boss takes no hits";
    }
}

TEST_F(BossMissTest, AMissDuringSlowMotionRestoresTheTimeScaleAndEndsTheRunOnce) {
    buildMissScene(5, 0);
    // Only the increase is compared, so the result does not depend on the count the test starts
    // with.
    const int deathsBefore = GameStatistics::Die_X_Times.value();
    Time::timeScale = 0.4f;
    movePlayer(5, 110);
    steps();
    ASSERT_TRUE(miss()->missedFlag);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    // Four seconds run well past the fling, so a second game over or a second "Missed" line would
    // be counted too.
    seconds(4);
    EXPECT_TRUE(gm->gameOverFlag);
    EXPECT_EQ(GameStatistics::Die_X_Times.value() - deathsBefore, 1);
    EXPECT_EQ(log.count("Missed"), 1);
}

TEST_F(BossTest, ThePortalVolumeDartsTheBossToItsTarget) {
    buildSpine(6);
    ASSERT_NE(buildFromLevel(R"({"prefab": "boss", "position": [0, 0, 100], "startDistance": 500, "camDistance": 0},
                                {"prefab": "bossPortal", "position": [0, 0, 130], "targetX": 7, "targetZ": 40})"),
              nullptr);
    spawnPlayer(0, -300);
    steps(2);
    GameObject* portal = GameObject::find("Portal");
    ASSERT_NE(portal, nullptr);
    EXPECT_TRUE(portal->activeInHierarchy());
    // The run is switched on by hand. The boss then has to cover the 30 units from z 100 to the
    // volume at z 130 within the 3 s allowed below.
    BossMovement::instance->isStartMovement = true;
    ASSERT_TRUE(runUntilLogged("PortalMovement", 3));
    // The time is counted from the log line that marks the start of the dart, so it does not
    // depend on how long the boss took to reach the volume.
    seconds(0.6f);
    EXPECT_GT(boss->transform().position().x, 5) << "darted toward the portal's side";
    EXPECT_FALSE(portal->activeInHierarchy()) << "the portal closes behind it";
}

TEST_F(BossTest, TheInstructionTextsFadeInOnceTheRunStartsAndOutAgain) {
    buildSpine(6);
    // The flag must be down before any step runs, because the fades are timed from the moment it
    // goes up. The 3 s wait below would otherwise use up the first fade.
    GlobalValues::gameStarted = false;
    buildBoss(Vec3(0, 0, 100));
    spawnPlayer(0, -300);
    auto* texts = GameObject::findObjectOfType<BossLevelTextEffect>();
    ASSERT_NE(texts, nullptr);
    ASSERT_EQ(texts->instructionText.size(), 2u);
    Text* first = texts->instructionText[0].get();
    Text* second = texts->instructionText[1].get();
    seconds(3);
    EXPECT_FLOAT_EQ(first->color.a, 0) << "nothing before the run starts";
    GlobalValues::gameStarted = true;
    // Measured from the start of the run, the checks fall at 1.75 s (first line only), 3.75 s
    // (second line in) and 7.75 s (both gone). The second line also shrinks as it leaves, from
    // about 0.8 to under 0.6.
    seconds(1.75f);
    EXPECT_GT(first->color.a, 0.9f);
    EXPECT_LT(second->color.a, 0.05f);
    seconds(2);
    EXPECT_GT(second->color.a, 0.9f);
    EXPECT_NEAR(second->transform().localScale().x, 0.8f, 0.05f);
    seconds(4);
    EXPECT_LT(first->color.a, 0.05f);
    EXPECT_LT(second->color.a, 0.05f);
    EXPECT_LT(second->transform().localScale().x, 0.6f);
}

} // namespace bosstest
