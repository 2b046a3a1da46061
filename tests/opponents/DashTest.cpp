// The dash into an opponent's volume, the knock-away and level 1's slow motion.
#include "tests/opponents/RaceFixture.h"

#include "camera/CamController.h"
#include "core/StoredKeys.h"
#include "opponents/TimeScaleTriggerScript.h"
#include "opponents/TriggerScript.h"
#include "platform/tween/Tween.h"

namespace racetest {

namespace {
int shakesRunning() {
    // Counts every running tween, not just camera shakes, so callers compare it with a count taken
    // before the dash.
    return Tween::count();
}
} // namespace

TEST_F(RaceTest, ADashTakesThePositionCountsAndKnocksTheOpponentAwayFromThePlayersSide) {
    buildSpine();
    struct Case {
        float playerX, opponentX;
        bool knocked;
        float side; // expected direction of the knock in x
    };
    // A player at -1 pushes an opponent at 0 towards +x, and one at 1 pushes it towards -x. With
    // both at 0 there is no side, so the opponent is not knocked.
    for (const Case& c : {Case{-1, 0, true, 1}, Case{1, 0, true, -1}, Case{0, 0, false, 0}}) {
        // gtest calls SetUp once per test, so each case resets the engine and runs it again by
        // hand; otherwise hits, positions and objects of the last case would carry over.
        Engine::reset();
        SetUp();
        buildSpine();
        GameObject* rig = GameObject::create("Rig");
        rig->addComponent<CamController>();
        GameObject* o = opponent(Vec3(c.opponentX, 0, 60));
        buildRace({o});
        spawnPlayer(c.playerX, 0);
        steps(2);
        // Taken after two steps, so tweens begun while the scene starts are already in the
        // baseline.
        const int tweensBefore = shakesRunning();
        glide(c.playerX, 60);
        RollOn* roll = dashOf(o);
        ASSERT_TRUE(roll->rollFlag) << c.playerX;
        EXPECT_TRUE(RollOn::oppRollOnFlag);
        EXPECT_EQ(GameStatistics::Hit_Opponents_X_Times.value(), 1);
        EXPECT_EQ(CheckPositionManager::oppObjectNo, 1) << "the player takes the only opponent's place";
        EXPECT_EQ(movementOf(o)->oppAssignedSno, 2);
        EXPECT_FALSE(movementOf(o)->enabled());
        EXPECT_EQ(shakesRunning() > tweensBefore, c.knocked) << "a camera shake only with a side";
        const Vec3 before = o->transform().position();
        steps(5);
        const float dx = o->transform().position().x - before.x;
        if (c.knocked) {
            // Multiplying by side makes a move in the expected direction positive: dx = -5 with
            // side -1 gives 5, while a knock the wrong way comes out negative and fails.
            EXPECT_GT(dx * c.side, 4) << c.playerX;
            EXPECT_GT(o->transform().position().z, before.z + 20) << "forward too";
        } else {
            EXPECT_EQ(o->transform().position(), before) << "stops where it is";
        }
        seconds(0.7f);
        EXPECT_FALSE(RollOn::oppRollOnFlag) << "the flag lasts 0.7 s";
    }
}

TEST_F(RaceTest, EveryEntryIntoTheDashVolumeIsADash) {
    buildSpine();
    GameObject* o = opponent(Vec3(0, 0, 60));
    buildRace({o});
    spawnPlayer(0, 0);
    steps(2);
    glide(0, 60);
    // Takes the player back out of the volume; the two steps let the exit register, so the second
    // glide is a new entry.
    movePlayer(0, 30);
    steps(2);
    glide(0, 60);
    EXPECT_EQ(GameStatistics::Hit_Opponents_X_Times.value(), 2);
    // Each dash moves the opponent one place back and the player's count one up: 2 and 1 after the
    // first, 3 and 2 after the second.
    EXPECT_EQ(movementOf(o)->oppAssignedSno, 3);
    EXPECT_EQ(CheckPositionManager::oppObjectNo, 2);
}

TEST_F(RaceTest, AKnockedOpponentGoesTheFirstFrameItPassesAHundred) {
    buildSpine();
    GameObject* o = opponent(Vec3(5, 0, 60));
    buildRace({o});
    spawnPlayer(4, 0);
    steps(2);
    glide(4, 60);
    // The player at 4 is left of the opponent at 5, so the knock goes right, towards the x of 100
    // checked below.
    ASSERT_TRUE(dashOf(o)->dirRightFlag);
    float lastX = o->transform().position().x;
    int frames = 0;
    // lastX keeps the position from before the latest step. When the loop ends on a removal it
    // must still be within 100 while the final position is beyond it, which pins the removal to
    // the very frame of crossing. The cap of 500 frames ends the loop if the opponent is never
    // removed.
    while (o->activeSelf() && frames++ < 500) {
        lastX = o->transform().position().x;
        steps();
    }
    ASSERT_FALSE(o->activeSelf());
    EXPECT_LE(lastX, 100);
    EXPECT_GT(o->transform().position().x, 100);
}

TEST_F(RaceTest, AnOpponentRemovedRightAfterItsDashStillEndsTheDash) {
    buildSpine();
    GameObject* o = opponent(Vec3(0, 0, 60));
    buildRace({o});
    spawnPlayer(-1, 0);
    steps(2);
    glide(-1, 60);
    ASSERT_TRUE(RollOn::oppRollOnFlag);
    // Completing the level removes the opponent one step after the dash, well inside the flag's
    // 0.7 s. The flag is static, so it would outlive the object that raised it.
    LevelManager::isLevelComplete = true;
    steps();
    ASSERT_FALSE(o->activeSelf());
    EXPECT_FALSE(RollOn::oppRollOnFlag) << "not left raised for the rest of the scene";
}

// The slow-motion opponent's far volume, on level 1 and on level 2.
class SlowMotionTest : public RaceTest {
protected:
    GameObject* o = nullptr;
    TimeScaleTriggerScript* slow = nullptr;
    OpponentSettings s;

    void build(int level) {
        buildSpine(level);
        s.slowMotion = true;
        // The start volume reaches farther out than the far one, 120 against 80, so the player
        // meets it first and the opponent is already moving when the far volume is due.
        s.startDistance = 120;
        s.farDistance = 80;
        o = opponent(Vec3(0, 0, 200), s);
        buildRace({o});
        // Found by child index, so this depends on the order in which the opponent's children are
        // made.
        slow = o->transform().child(2)->gameObject().getComponent<TimeScaleTriggerScript>();
        spawnPlayer(0, 0);
        steps(2);
    }
    GameObject* badge() const {
        // Looked up afresh on each call, so it gives null once the badge has been destroyed.
        return o->transform().find("HitBadge") ? &o->transform().find("HitBadge")->gameObject() : nullptr;
    }
    // The opponent runs ahead from its start volume on: follow until the far volume fires.
    void reachFarVolume() {
        // Each glide aims 2 units beyond the player's present position, and the loop gives up
        // after 500. The two steps afterwards let the slow motion and the badge follow the flag.
        for (int i = 0; i < 500 && !slow->FarColliderFlag; ++i) glide(0, player->transform().position().z + 2);
        steps(2);
    }
};

TEST_F(SlowMotionTest, LevelOneSlowsTimeUntilTheDashAndHidesTheBadgeThen) {
    build(1);
    ASSERT_NE(slow, nullptr);
    ASSERT_FALSE(badge()->activeSelf());
    reachFarVolume();
    EXPECT_FLOAT_EQ(Time::timeScale, TimeScaleTriggerScript::slowScale);
    EXPECT_TRUE(badge()->activeSelf());
    EXPECT_EQ(TimeScaleTriggerScript::timeScaleSpeed, 1.0f) << "spent";
    seconds(3);
    EXPECT_FLOAT_EQ(Time::timeScale, TimeScaleTriggerScript::slowScale) << "no dash yet";
    for (int i = 0; i < 500 && !RollOn::oppRollOnFlag; ++i) glide(0, player->transform().position().z + 1);
    EXPECT_TRUE(RollOn::oppRollOnFlag);
    // Time and badge are put back by the step after the dash, not at the moment the flag rises.
    steps();
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(badge()->activeSelf());
}

TEST_F(SlowMotionTest, LevelTwoShowsTheBadgeWithoutSlowMotion) {
    build(2);
    reachFarVolume();
    EXPECT_TRUE(badge()->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    const float y0 = badge()->transform().localScale().y;
    steps(10);
    EXPECT_GT(badge()->transform().localScale().y, y0) << "the badge grows";
}

TEST_F(SlowMotionTest, WhilePausedTheTimeScaleIsWrittenZeroEveryFrame) {
    build(1);
    reachFarVolume();
    GlobalValues::isPaused = true;
    for (int i = 0; i < 3; ++i) {
        // Set back to 1 before each frame, so the zero found afterwards was written in that frame
        // and is not left over from an earlier one.
        Time::timeScale = 1;
        steps();
        EXPECT_EQ(Time::timeScale, 0) << "frame " << i;
    }
}

TEST_F(SlowMotionTest, AMissingBadgeLogsItsErrorAndTheStepGoesOn) {
    build(1);
    destroy(badge());
    // The script's own reference is cleared along with the object. The log is emptied after the
    // next step, so only errors raised on the way to the far volume are counted.
    slow->HitBadge.reset();
    steps();
    log.clear();
    reachFarVolume();
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("hit badge"));
    EXPECT_FLOAT_EQ(Time::timeScale, TimeScaleTriggerScript::slowScale) << "slow motion still begins";
}

// A stored miss arms the slow motion past level 1: it lasts until the dash,
// which stores 0 and brings time back to normal for good.
TEST_F(SlowMotionTest, AStoredMissSlowsLevelTwoUntilTheDash) {
    // Stored before build(), so the scene starts with the miss already in place.
    keys::firstOppMissed.set(1);
    build(2);
    reachFarVolume();
    EXPECT_FLOAT_EQ(Time::timeScale, TimeScaleTriggerScript::slowScale);
    EXPECT_TRUE(badge()->activeSelf());
    for (int i = 0; i < 500 && !RollOn::oppRollOnFlag; ++i) glide(0, player->transform().position().z + 1);
    ASSERT_TRUE(RollOn::oppRollOnFlag);
    steps();
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_EQ(keys::firstOppMissed.get(), 0);
    EXPECT_FALSE(badge()->activeSelf());
    // Two more seconds show that the slow motion does not start again once the dash has stored 0.
    seconds(2);
    EXPECT_FLOAT_EQ(Time::timeScale, 1) << "spent at the dash";
}

} // namespace racetest
