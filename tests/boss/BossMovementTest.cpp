// The boss's patterned movements: the weave armed by a side volume, the turn
// armed by a turn volume, and the path.
#include "tests/boss/BossFixture.h"

#include "boss/BossMoveLeftRight.h"
#include "boss/BossTurnMovement.h"
#include "boss/TurnIfTriggered.h"
#include "boss/TurningIfTriggered.h"

namespace bosstest {

// The tests build small levels from JSON entries, move the scene on by steps or seconds, and judge
// the boss by its position, its flags and its child's rotation. In the volume tests the player
// glides past z 40 to trip the volume, and the flags are read before the move that they start has
// run its course. The band, path and unknown-movement tests use no volume. This entry is shared by
// the weave tests, which append a side volume to it or load it alone.
constexpr const char* weaveBoss =
    R"({"prefab": "boss", "position": [0, 0, 200], "movement": "weave", "startDistance": 500, "camDistance": 0})";

// With neither flag set the boss goes right, and goLeft wins when both are set, so goRight alone
// never decides the side.
TEST_F(BossTest, TheSideVolumeSendsTheBossRightUnlessGoLeftIsSet) {
    struct Case {
        bool goLeft, goRight;
        float side;
    };
    for (const Case& c : {Case{false, false, 1}, Case{false, true, 1}, Case{true, false, -1}, Case{true, true, -1}}) {
        // GoogleTest calls SetUp once per TEST_F, not once per row. Each row therefore resets the
        // engine and calls SetUp itself, or its boss and volume would join those of the row
        // before.
        Engine::reset();
        SetUp();
        buildSpine(6);
        const std::string side = std::string(R"({"prefab": "bossSide", "position": [0, 0, 40], "goLeft": )") +
                                 (c.goLeft ? "true" : "false") + R"(, "goRight": )" + (c.goRight ? "true" : "false") +
                                 "}";
        ASSERT_NE(buildFromLevel(std::string(weaveBoss) + ", " + side), nullptr);
        spawnPlayer(0, 0);
        steps(2);
        glide(0, 44);
        BossMoveLeftRight* weave = BossMoveLeftRight::instance.get();
        ASSERT_TRUE(TurningIfTriggered::instance->turnMovementFlag);
        EXPECT_EQ(weave->GoRight, c.side > 0) << c.goLeft << c.goRight;
        EXPECT_EQ(weave->GoLeft, c.side < 0) << c.goLeft << c.goRight;
        const float z0 = boss->transform().position().z;
        seconds(1.0f);
        // Multiplying by the side lets one check serve both directions: x = -5 with side -1 gives
        // 5, which passes, while a move to the wrong side gives a negative number.
        EXPECT_GT(boss->transform().position().x * c.side, 3) << c.goLeft << c.goRight;
        EXPECT_GT(boss->transform().position().z, z0 + 20) << "runs forward as it moves";
        seconds(1.5f);
        EXPECT_LE(std::fabs(boss->transform().position().x), 8.5f) << "kept in the band";
        EXPECT_FALSE(weave->isStartMovement) << "stops after the move";
        // No tolerance is given here, so the ease has to end on the identity rotation itself and
        // not merely close to it.
        EXPECT_EQ(weave->bossChild->localRotation(), math::identity()) << "tilt eased back";
    }
}

TEST_F(BossTest, TheWeaveKeepsALivingBossInTheBandOnly) {
    buildSpine(6);
    ASSERT_NE(buildFromLevel(weaveBoss), nullptr);
    spawnPlayer(0, 0);
    steps(2);
    boss->transform().setPosition(Vec3(12, 0, 200));
    steps();
    EXPECT_FLOAT_EQ(boss->transform().position().x, 8.5f);
    // A count_Die of 0 is the dead state, the value the end-to-end test finds after three hits.
    // The position must be set again below because the earlier step pulled the boss back to 8.5.
    fight()->count_Die = 0;
    boss->transform().setPosition(Vec3(12, 0, 200));
    steps();
    EXPECT_FLOAT_EQ(boss->transform().position().x, 12) << "a dead boss leaves the band";
}

TEST_F(BossTest, TheTurnSlidesTheBossAfterItsDelayOrOnlyResetsWhenTheDelayIsLonger) {
    struct Case {
        float turnTime;
        bool slides;
    };
    for (const Case& c : {Case{1.0f, true}, Case{0.1f, false}}) {
        Engine::reset();
        SetUp();
        buildSpine(6);
        // The boss's own multiplier, 0.5, differs from the volume's turnSpeed of 1.5, so both the
        // change and the later return can be seen. Only turnTime varies between the rows.
        const std::string bossEntry =
            R"({"prefab": "boss", "position": [0, 0, 200], "movement": "turn", "startDistance": 500, "camDistance": 0,
                "speedMultiplier": 0.5, "turnTime": )" +
            std::to_string(c.turnTime) + "}";
        ASSERT_NE(buildFromLevel(bossEntry + R"(, {"prefab": "bossTurn", "position": [0, 0, 40], "turnSpeed": 1.5})"),
                  nullptr);
        spawnPlayer(0, 0);
        steps(2);
        glide(0, 44);
        BossMovement* run = BossMovement::instance.get();
        ASSERT_TRUE(TurnIfTriggered::instance->turnMovementFlag);
        EXPECT_TRUE(run->isStartMovement);
        EXPECT_FLOAT_EQ(run->speedMultiplier, 1.5f);
        steps(3);
        EXPECT_FLOAT_EQ(boss->transform().position().x, 0) << "nothing moves sideways during the delay";
        seconds(1.0f);
        const float x = boss->transform().position().x;
        if (c.slides) {
            EXPECT_GT(x, 2) << "the right turn";
        } else {
            EXPECT_FLOAT_EQ(x, 0) << "the delay used up the whole move";
        }
        seconds(1.0f);
        EXPECT_FLOAT_EQ(run->speedMultiplier, 0.5f) << "the old speed returns after the tilt reset";
        EXPECT_FALSE(run->isStartMovement) << "the run stops 1.5 s after the volume";
        EXPECT_EQ(BossTurnMovement::instance->bossChildObj->localRotation(), math::identity());
    }
}

// The far point is listed first on purpose. Taken in list order the boss would end at (6, 200);
// ending at (-6, 300) shows that the points are ordered by z.
TEST_F(BossTest, ThePathTakesTheBossThroughItsPointsInTrackOrder) {
    buildSpine(6);
    ASSERT_NE(buildFromLevel(R"({"prefab": "boss", "position": [0, 0, 100], "movement": "path", "startDistance": 500,
                                 "camDistance": 0, "pathTime": 2, "pathDelay": 0.5},
                                {"prefab": "bossPathPoint", "position": [-6, 0, 300]},
                                {"prefab": "bossPathPoint", "position": [6, 0, 200]})"),
              nullptr);
    spawnPlayer(0, -300);
    steps(2);
    seconds(0.4f);
    EXPECT_EQ(boss->transform().position(), Vec3(0, 0, 100)) << "waits for its delay";
    // This brings the clock to about 1.5 s: 0.5 s of delay and roughly half of the 2 s path. The
    // next wait passes 2.5 s, when the path is over.
    seconds(1.1f);
    const Vec3 mid = boss->transform().position();
    EXPECT_GT(mid.z, 150);
    EXPECT_LT(mid.z, 300);
    seconds(1.2f);
    const Vec3 end = boss->transform().position();
    EXPECT_NEAR(end.x, -6, 0.05f);
    EXPECT_NEAR(end.z, 300, 0.05f);
}

} // namespace bosstest

namespace bosstest {

// No frame is run, since the movement components are already chosen while the level is built. An
// unknown name still gives a boss, with the plain BossMovement and neither of the special ones.
TEST_F(BossTest, AnUnknownMovementLogsOneLineAndRunsStraight) {
    buildSpine(6);
    ASSERT_NE(buildFromLevel(R"({"prefab": "boss", "position": [0, 0, 100], "movement": "zigzag"})"), nullptr);
    EXPECT_EQ(log.count("boss: unknown movement \"zigzag\""), 1);
    EXPECT_EQ(boss->getComponent<BossMoveLeftRight>(), nullptr);
    EXPECT_EQ(boss->getComponent<BossTurnMovement>(), nullptr);
    EXPECT_NE(boss->getComponent<BossMovement>(), nullptr);
}

} // namespace bosstest
