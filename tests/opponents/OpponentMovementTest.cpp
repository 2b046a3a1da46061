// Opponent tops: the start volume, the run, the swerve, the band and the
// removal, through the real volumes of the opponent piece.
#include "tests/opponents/RaceFixture.h"

#include "opponents/MovementIfTriggered.h"

namespace racetest {

namespace {
// Tilt of the body away from the root's up, in degrees.
float tilt(GameObject* o) {
    const Vec3 up = o->transform().child(3)->up();
    return glm::degrees(std::acos(math::clamp(glm::dot(up, o->transform().up()), -1.0f, 1.0f)));
}
} // namespace

TEST_F(RaceTest, TheStartVolumeRunsTheOpponentOnceAtItsSpeedForItsOffTime) {
    buildSpine();
    OpponentSettings s;
    s.offTime = 1;
    GameObject* o = opponent(Vec3(0, 0, 200), s);
    spawnPlayer(0, 0);
    steps(2);
    EXPECT_EQ(o->transform().position().z, 200) << "waits for the player";
    glide(0, 200 - s.startDistance + 1);
    const float startZ = o->transform().position().z;
    seconds(0.5f);
    // (0.1 + 0.5 x 0.5625) x 100 / 1.66 units per second.
    const float unitsPerSecond = (0.1f + 0.5f * 0.5625f) * OpponentMovement::unitsPerSpeed;
    EXPECT_NEAR(o->transform().position().z - startZ, 0.5f * unitsPerSecond, 0.5f);
    seconds(0.7f);
    const float stoppedZ = o->transform().position().z;
    EXPECT_FALSE(movementOf(o)->isStartMovement);
    // Back out of the start volume and in again: the run does not restart.
    movePlayer(0, stoppedZ - s.startDistance - 20);
    steps(2);
    glide(0, stoppedZ - s.startDistance + 1);
    seconds(0.5f);
    EXPECT_EQ(o->transform().position().z, stoppedZ);
}

TEST_F(RaceTest, SlowMotionSlowsTheRunInRealTime) {
    buildSpine();
    float covered[2] = {};
    const float scales[2] = {1.0f, 0.45f};
    for (int i = 0; i < 2; ++i) {
        GameObject* o = opponent(Vec3(100.0f * static_cast<float>(i) - 50, 0, 0));
        steps(); // the first frame clears the flag whatever the scene says
        movementOf(o)->isStartMovement = true;
        steps();
        Time::timeScale = scales[i];
        const float z0 = o->transform().position().z;
        seconds(1);
        covered[i] = o->transform().position().z - z0;
        movementOf(o)->isStartMovement = false;
        Time::timeScale = 1;
    }
    EXPECT_NEAR(covered[1] / covered[0], 0.45f, 0.02f);
}

TEST_F(RaceTest, OnlyOneSwerveFlagMakesTheOpponentSwerveAndTheBodySpinsAnyway) {
    buildSpine();
    struct Case {
        bool left, right;
        float side; // expected sign of the x change
    };
    for (const Case& c : {Case{false, false, 0}, Case{true, true, 0}, Case{true, false, -1}, Case{false, true, 1}}) {
        OpponentSettings s;
        s.goLeft = c.left;
        s.goRight = c.right;
        GameObject* o = opponent(Vec3(0, 0, 0), s);
        OpponentMovement* m = movementOf(o);
        steps();
        m->isStartMovement = true;
        steps();
        const Quat spinBefore = o->transform().child(3)->localRotation();
        m->isFarColliderEnabled = true;
        seconds(0.5f);
        const float dx = o->transform().position().x;
        if (c.side == 0) {
            EXPECT_EQ(dx, 0) << c.left << c.right;
            EXPECT_LT(tilt(o), 0.01f) << c.left << c.right;
        } else {
            EXPECT_GT(dx * c.side, 1) << c.left << c.right;
        }
        EXPECT_GT(math::angle(spinBefore, o->transform().child(3)->localRotation()), 1) << "the body spins";
        EXPECT_FALSE(m->isFarColliderEnabled) << "the request is consumed";
        destroy(o);
        steps();
    }
}

TEST_F(RaceTest, ASwerveBeforeTheRunOnlyTilts) {
    buildSpine();
    OpponentSettings s;
    s.goRight = true;
    GameObject* o = opponent(Vec3(2, 0, 50), s);
    movementOf(o)->isFarColliderEnabled = true;
    seconds(0.5f);
    EXPECT_EQ(movementOf(o)->currSpeed, 0);
    EXPECT_EQ(o->transform().position(), Vec3(2, 0, 50));
    EXPECT_NEAR(tilt(o), 25, 1);
}

TEST_F(RaceTest, TheRightSwerveTiltsFullyAtHalfTimeTheLeftAtFullTime) {
    buildSpine();
    struct Case {
        bool left;
        float atHalf, nearEnd;
    };
    for (const Case& c : {Case{false, 25, 25}, Case{true, 12.5f, 25}}) {
        OpponentSettings s;
        s.goLeft = c.left;
        s.goRight = !c.left;
        GameObject* o = opponent(Vec3(0, 0, 0), s);
        movementOf(o)->isFarColliderEnabled = true;
        steps(); // the request is taken in this frame's step
        seconds(0.5f);
        EXPECT_NEAR(tilt(o), c.atHalf, 1.5f) << (c.left ? "left" : "right");
        seconds(0.46f);
        EXPECT_NEAR(tilt(o), c.nearEnd, 1.5f) << (c.left ? "left" : "right");
        seconds(0.4f); // the quarter-time reset brings it level
        EXPECT_LT(tilt(o), 0.01f) << (c.left ? "left" : "right");
        destroy(o);
        steps();
    }
}

TEST_F(RaceTest, TheBandPullsBackPastEightAndAHalfOnly) {
    buildSpine();
    struct Case {
        float x, expected;
    };
    for (const Case& c : {Case{8.6f, 8.5f}, Case{8.5f, 8.5f}, Case{-8.6f, -8.5f}, Case{-8.5f, -8.5f}, Case{3, 3}}) {
        GameObject* o = opponent(Vec3(c.x, 0, 0));
        steps();
        EXPECT_EQ(o->transform().position().x, c.expected) << c.x;
        destroy(o);
        steps();
    }
}

TEST_F(RaceTest, TheRemovalVolumeAndACompletedLevelTakeTheOpponentOff) {
    buildSpine();
    OpponentSettings s;
    GameObject* passed = opponent(Vec3(0, 0, 100), s);
    GameObject* later = opponent(Vec3(0, 0, 600), s);
    spawnPlayer(-12, 0); // beside the dash volume's lane
    // The opponent runs ahead once started: the removal volume is met later.
    glide(-12, 100 + s.removalDistance + 60);
    EXPECT_FALSE(passed->activeSelf());
    EXPECT_TRUE(later->activeSelf());
    LevelManager::isLevelComplete = true;
    steps();
    EXPECT_FALSE(later->activeSelf());
}

} // namespace racetest
