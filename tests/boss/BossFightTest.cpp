// Hits on the boss: points, the damage bar, the one-hit-per-burst rule, the
// side of the push and the level complete after the killing hit.
#include <climits>

#include "tests/boss/BossFixture.h"

#include "boss/BossHitEffect.h"
#include "platform/render/MeshRenderer.h"

namespace bosstest {

// Points come to multiplier * (loopCount + 1) * 500, so 3 with loop count 2 gives 3 * 3 * 500 =
// 4500, and a multiplier of 0 gives nothing.
TEST_F(BossTest, AHitGrantsTheMultiplierTimesTheLoopsTimes500) {
    struct Case {
        int multiplier, loopCount, points;
    };
    // The last two cases pin the overflow rule: loopCount + 1 no longer fits an int when loopCount
    // is INT_MAX, and the gain is expected to stop at INT_MAX instead of wrapping negative.
    for (const Case& c : {Case{2, 1, 2000}, Case{0, 0, 0}, Case{1, 0, 500}, Case{3, 2, 4500},
                          Case{100, INT_MAX - 1, INT_MAX}, Case{2, INT_MAX, INT_MAX}}) {
        // GoogleTest runs SetUp once per test, so each case resets the engine and calls it again
        // to get a scene free of the previous boss and score.
        Engine::reset();
        SetUp();
        buildSpine(6);
        withScore();
        lm->loopCount = c.loopCount;
        BossSettings s;
        s.bossHitMultiplier = c.multiplier;
        buildBoss(Vec3(0, 0, 60), s);
        spawnPlayer(0, 0);
        steps(2);
        const int before = score->totalScore;
        ASSERT_TRUE(fight()->hit(0));
        EXPECT_EQ(score->totalScore - before, c.points) << c.multiplier << " x " << c.loopCount;
    }
}

TEST_F(BossTest, ThreeHitsEmptyTheBarOneBurstAtATimeAndCompleteTheLevel) {
    buildSpine(6);
    withScore();
    buildBoss(Vec3(0, 0, 60));
    spawnPlayer(0, 0);
    steps(2);
    EXPECT_FALSE(fight()->damageSlider->activeSelf()) << "hidden until the camera introduction";
    // Set by hand in place of the camera introduction, which this scene does not play.
    BossFight::damageBarFlag = true;
    steps();
    EXPECT_TRUE(fight()->damageSlider->activeSelf());
    EXPECT_FLOAT_EQ(fill(), 1);
    EXPECT_FALSE(fight()->finishSign->gameObject().activeSelf());

    // The fill is the hits left over three: count_Die 2 gives 2/3, 1 gives 1/3, 0 gives an empty
    // bar.
    const float expected[] = {2.0f / 3.0f, 1.0f / 3.0f, 0};
    for (int hit = 0; hit < 3; ++hit) {
        // The previous burst moved the boss, so it is put back 30 ahead of the player. Clearing
        // isStartMovement makes the later check prove that this hit started the burst.
        boss->transform().setPosition(Vec3(0, 0, player->transform().position().z + 30));
        BossMovement::instance->isStartMovement = false;
        // No direct hit() call here: the hit has to come from the contact itself.
        glide(0, boss->transform().position().z);
        EXPECT_EQ(fight()->count_Die, 2 - hit) << "hit " << hit + 1;
        EXPECT_NEAR(fill(), expected[hit], 1e-5f);
        EXPECT_TRUE(BossMovement::instance->isStartMovement) << "the boss bursts away";
        EXPECT_FLOAT_EQ(BossMovement::instance->speed, 4);
        if (hit < 2) {
            // A second contact during the burst is no hit.
            EXPECT_FALSE(fight()->hit(0));
            EXPECT_EQ(fight()->count_Die, 2 - hit);
            // The small margin steps past the end of the burst. playerHitFlag has to be down by
            // then, or the next pass would be refused as part of the same burst.
            seconds(BossFight::hitSeconds + 0.05f);
            EXPECT_FALSE(fight()->playerHitFlag);
            EXPECT_FALSE(BossMovement::instance->isStartMovement) << "the burst lasts 1.7 s";
        }
    }
    EXPECT_TRUE(BossFight::bossDiedFlag);
    EXPECT_FALSE(gm->levelCompleteFlag) << "the fly-off comes first";
    seconds(BossFight::hitSeconds + 0.05f);
    // The burst time is over by now, so this refusal comes from the boss being dead and not from
    // the one-hit-per-burst rule.
    EXPECT_FALSE(fight()->hit(0)) << "a dead boss takes no hits";
    EXPECT_EQ(fight()->count_Die, 0);
    EXPECT_TRUE(gm->levelCompleteFlag);
    EXPECT_FALSE(BossFight::bossDiedFlag);
    EXPECT_TRUE(flags->isLevelComplete);
    ASSERT_TRUE(fight()->finishSign->gameObject().activeSelf());
    const Vec3 signAt = fight()->finishSign->position();
    const Vec3 p = player->transform().position();
    EXPECT_NEAR(signAt.z, p.z + 30, 1e-3f);
    EXPECT_NEAR(signAt.y, p.y + 8, 1e-3f);
}

TEST_F(BossTest, TheHitPushesTheBossAwayFromThePlayersSideAndNeitherWayHeadOn) {
    struct Case {
        float playerX;
        bool left, right;
    };
    for (const Case& c : {Case{2, true, false}, Case{-2, false, true}, Case{0, false, false}}) {
        Engine::reset();
        SetUp();
        buildSpine(6);
        buildBoss(Vec3(0, 0, 60));
        spawnPlayer(c.playerX, 0);
        steps(2);
        // Passing the player's x straight to hit() tests the choice of side without depending on
        // where a contact lands.
        ASSERT_TRUE(fight()->hit(c.playerX));
        EXPECT_EQ(fight()->dirLeftFlag, c.left) << c.playerX;
        EXPECT_EQ(fight()->dirRightFlag, c.right) << c.playerX;
        const Transform* body = boss->getComponent<BossHitEffect>()->boss.get();
        steps(10);
        const float bodyX = body->localPosition().x;
        // Multiplying by the sign lets one comparison serve both sides: a player at x = 2 pushes
        // left, so a bodyX below -2 passes.
        const float side = c.left ? -1.0f : (c.right ? 1.0f : 0.0f);
        if (side != 0) {
            EXPECT_GT(bodyX * side, 2) << c.playerX;
        } else {
            EXPECT_FLOAT_EQ(bodyX, 0);
        }
        EXPECT_FALSE(fight()->dirLeftFlag || fight()->dirRightFlag) << "the requests are consumed";
        if (side == 0) continue;
        auto* hitEffect = boss->getComponent<BossHitEffect>();
        auto* face = hitEffect->bossFacialObject->gameObject().getComponent<MeshRenderer>();
        EXPECT_EQ(face->sharedMaterial(), hitEffect->hitFaceMaterial) << "the face reacts";
        EXPECT_NE(hitEffect->bossCrownObject->localPosition(), hitEffect->resetCrownPos) << "the crown jumps";
        seconds(1.6f);
        EXPECT_EQ(face->sharedMaterial(), hitEffect->restFaceMaterial) << "and calms down after the reset";
        EXPECT_EQ(hitEffect->bossCrownObject->localPosition(), hitEffect->resetCrownPos);
        EXPECT_NEAR(body->localPosition().x, 0, 1.0f) << "the body eased back under the boss";
    }
}

TEST_F(BossTest, TheKillingHitSendsTheBossOffTheTrackUntilTheLevelCompletes) {
    buildSpine(6);
    buildBoss(Vec3(0, 0, 60));
    spawnPlayer(3, 0);
    steps(2);
    // Starts one hit from death, so the next hit is the killing one.
    fight()->count_Die = 1;
    ASSERT_TRUE(fight()->hit(3));
    // The killing hit raises its own flag, dirLeftFlag2, which leads to the fly-off instead of the
    // sideways push and return.
    EXPECT_TRUE(fight()->dirLeftFlag2);
    EXPECT_FALSE(fight()->dirLeftFlag) << "no side push for the last hit";
    steps(10);
    EXPECT_LT(boss->transform().position().x, -20) << "flies off toward -x";
    seconds(BossFight::completeSeconds);
    ASSERT_TRUE(gm->levelCompleteFlag);
    const Vec3 off = boss->transform().position();
    EXPECT_LT(off.x, -150);
    seconds(1);
    // Compared exactly, since even one more step of fly-off would change x.
    EXPECT_EQ(boss->transform().position().x, off.x) << "the fly-off ends with the level";
}

TEST_F(BossTest, AMissedBossTakesNoHitsAndTheContactNeedsThePlayer) {
    buildSpine(6);
    buildBoss(Vec3(0, 0, 60));
    spawnPlayer(0, 0);
    steps(2);
    miss()->missedFlag = true;
    EXPECT_FALSE(fight()->hit(0));
    miss()->missedFlag = false;
    // A kinematic sphere at the boss's position makes a contact that does not come from the
    // player.
    GameObject* other = GameObject::create("Other");
    auto* body = other->addComponent<Rigidbody>();
    body->setIsKinematic(true);
    other->addComponent<SphereCollider>()->setRadius(1.5f);
    other->transform().setPosition(Vec3(0, 1.5f, 60));
    steps(2);
    EXPECT_EQ(fight()->count_Die, 3) << "only the player's top hits";
    // The same boss then loses a hit to the player, which shows that the count stayed at 3 because
    // of who made the contact, not because the volume was dead.
    dashThrough(0);
    EXPECT_EQ(fight()->count_Die, 2);
}

} // namespace bosstest
