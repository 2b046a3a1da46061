// The run loop of the player's top: drive bursts, airborne braking, the
// height gravity, steering, the side limits and the level's end.
#include "tests/player/PlayerFixture.h"

#include <algorithm>

#include "core/StoredKeys.h"
#include "platform/ui/PointerEvents.h"
#include "player/Touchpad.h"

namespace playertest {

// Moves the real top prefab frame by frame and checks the speed, position or flags that result.
// The spine is built first, since spawning uses its startPoint. A top on a road feels contact and
// gravity, while a floating one has gravity off, so its speed changes come from the controller
// alone. Tests that loop over cases reset the engine and call SetUp again, so no case inherits the
// speed or scene of the one before.
TEST_F(PlayerTest, GroundedTopClimbsFastFromRestThenHoldsBelowTheCruiseBand) {
    buildSpine();
    road(-100, 3000);
    spawnTop();
    seconds(0.5f);
    const float atHalfSecond = velocity().z;
    EXPECT_GT(atHalfSecond, 50) << "bursts of 200 reach about 50 within half a second";
    seconds(0.1f);
    const float climbAbove50 = velocity().z - atHalfSecond;
    // At 200 the 0.1 s would add 20, at 150 it adds 15. The limit of 16 lies between them, so it
    // fails if the strong burst went on above 50.
    EXPECT_LT(climbAbove50, 0.1f * 200 * 0.8f) << "above 50 the bursts are weaker";
    float fastest = 0;
    // 250 steps are 5 s. The maximum is kept at each step because the speed may peak and fall
    // again before the loop ends.
    for (int i = 0; i < 250; ++i) {
        steps();
        fastest = std::max(fastest, velocity().z);
    }
    EXPECT_GT(velocity().z, 95);
    EXPECT_LT(fastest, 200.0f / 1.8f) << "no burst adds speed between 100 and 111.1";
    EXPECT_TRUE(mc->isGrounded);
    EXPECT_NEAR(top->transform().position().y, playerTopRadius, 0.05f);
    EXPECT_NEAR(top->transform().up().y, 1, 1e-3f) << "the top stays upright on a flat road";
}

TEST_F(PlayerTest, OneDriveBurstAddsItsStepOfSpeed) {
    // Bursts compare the forward speed with 200 / 4, / 3, / 2 (integers) and 200 / 1.8.
    struct Case {
        float vz;
        float acceleration;
    };
    const Case cases[] = {{0, 200}, {49.9f, 200}, {50, 0},  {55, 150},    {66, 0},  {80, 100},
                          {100, 0}, {105, 0},     {111, 0}, {111.2f, 50}, {150, 50}};
    for (const Case& c : cases) {
        Engine::reset();
        SetUp();
        buildSpine();
        spawnFloatingTop();
        steps();
        mc->setEnabled(false); // no bursts or braking of its own; started routines still run
        setVelocity(Vec3(0, 0, c.vz));
        mc->startRoutine(mc->moveForward());
        seconds(0.2f);
        EXPECT_NEAR(velocity().z - c.vz, c.acceleration * stepTime, 1e-3f) << "from vz = " << c.vz;
    }
}

TEST_F(PlayerTest, AirborneTopIsBrakedOnlyAboveTheBrakeStart) {
    // The braking impulse is -10 x velocity on a body of mass 100: a tenth per step.
    struct Case {
        float vz;
        float after;
    };
    // From 80 the impulse is -800, which takes 8 off a mass of 100. Exactly 50 is not yet above
    // the brake start.
    for (const Case& c : {Case{80, 72}, Case{40, 40}, Case{50, 50}}) {
        Engine::reset();
        SetUp();
        buildSpine();
        spawnFloatingTop();
        steps();
        ASSERT_EQ(mc->brakeStartPoint, 50);
        setVelocity(Vec3(0, 0, c.vz));
        steps();
        EXPECT_NEAR(velocity().z, c.after, 1e-3f) << "from vz = " << c.vz;
        EXPECT_FALSE(mc->isGrounded);
        // Air time also counts the step run before the speed was set, hence two steps.
        EXPECT_NEAR(mc->airTime, 2 * stepTime, 1e-5f);
    }
}

TEST_F(PlayerTest, GravityGrowsWithHeightAndStaysBelowTheGround) {
    buildSpine();
    spawnTop(Vec3(0, 20, 0));
    EXPECT_EQ(Physics::gravity.get(), Vec3(0, -9.8f, 0)) << "set when the controller is created";
    steps();
    EXPECT_NEAR(Physics::gravity->y, -22.8f, 1e-4f);
    EXPECT_EQ(Physics::gravity->x, 0);
    top->transform().setPosition(Vec3(0, -5, 0));
    steps(3);
    EXPECT_NEAR(Physics::gravity->y, -22.8f, 1e-4f) << "at y <= 0 the last gravity stays";
}

TEST_F(PlayerTest, SteeringFollowsThePadWithinASpeedLimitThatSlowMotionWidens) {
    struct Case {
        float timeScale;
        float firstFrame; // side speed after one frame
        float settled;    // after ten more frames (before the top reaches the side limit)
    };
    for (const Case& c : {Case{1, 75, 75}, Case{0.5f, 60, 120}}) {
        Engine::reset();
        SetUp();
        buildSpine();
        GlobalValues::gameStarted = true;
        auto* pad = GameObject::create("Pad")->addComponent<Touchpad>();
        spawnFloatingTop();
        mc->touchpad = pad;
        Engine::runFrames(1);
        Time::timeScale = c.timeScale;
        PointerEvent drag;
        drag.delta = Vec2(120, 0);
        pad->onDrag(drag);
        Engine::runFrames(1);
        EXPECT_NEAR(velocity().x, c.firstFrame, 1e-3f) << "time scale " << c.timeScale;
        for (int i = 0; i < 10; ++i) {
            // A pad value lasts one frame, so the drag is sent again before each frame.
            pad->onDrag(drag);
            Engine::runFrames(1);
        }
        // The same drag of 120 is cut to 75 at normal speed, while at half speed the limit lets it
        // through and the side speed closes in on 120.
        EXPECT_NEAR(velocity().x, c.settled, 0.1f) << "time scale " << c.timeScale;
        EXPECT_EQ(velocity().z, 0) << "steering changes only the side speed";
    }
}

TEST_F(PlayerTest, SideLimitsPutTheTopBackAndEaseItsSideSpeedInward) {
    struct Case {
        float x;
        float backTo;
        float sideSpeed; // after one 60 Hz frame: half way from 0 toward +-0.5
    };
    for (const Case& c : {Case{13.6f, 13.499f, -0.25f}, Case{-13.6f, -13.499f, 0.25f}}) {
        Engine::reset();
        SetUp();
        buildSpine();
        spawnFloatingTop(Vec3(c.x, 50, 0));
        Engine::runFrames(1);
        // The first frame may already have moved the top back, so place and speed are set again
        // for the measured frame.
        top->transform().setPosition(Vec3(c.x, 50, 0));
        setVelocity(Vec3(0));
        Engine::runFrames(1);
        EXPECT_NEAR(top->transform().position().x, c.backTo, 1e-4f);
        EXPECT_NEAR(velocity().x, c.sideSpeed, 1e-4f);
    }
    // A killed top is left alone.
    mc->gameOver = 1;
    top->transform().setPosition(Vec3(20, 50, 0));
    Engine::runFrames(1);
    EXPECT_GT(top->transform().position().x, 19.9f);
}

TEST_F(PlayerTest, LevelCompletesOnlyOnceTheDistanceIsPassed) {
    // A distance equal to the level's length does not complete it, only a greater one does.
    for (float z : {1000.0f, 1001.0f}) {
        Engine::reset();
        SetUp();
        buildSpine(1000);
        GlobalValues::gameStarted = true;
        spawnFloatingTop(Vec3(0, 50, z));
        Engine::runFrames(1);
        // Spawning put the start point on the top itself. Moving it to z = 0 makes the distance
        // equal to z.
        startPoint->setPosition(Vec3(0, 5, 0));
        Engine::runFrames(1);
        EXPECT_FLOAT_EQ(mc->distanceCovered, z);
        const bool complete = z > 1000;
        EXPECT_EQ(mc->isLevelComplete, complete) << "distance " << z;
        EXPECT_EQ(mc->enabled(), !complete) << "distance " << z;
    }
}

} // namespace playertest

namespace playertest {

// The top speed and boost power cards as the top drives: the speed it settles
// at on a long flat road grows with top speed's value / 120, and the first
// burst from rest with boost power's value / 6. Level 1 is the game's own top
// (200, bursts of 50) and the bound (level 4) is as far as the cards go.
TEST_F(PlayerTest, TopSpeedAndBoostPowerCardsScaleTheDriveAsTheirValuesSay) {
    struct Case {
        int speedValue, boostValue; // the cards' stored values
        int topSpeed;               // forward speed target
        float firstBurst;           // speed one burst adds from rest (4 x accelleration for one step)
        float settled;              // forward speed after ten seconds on the flat (at least, with boost)
    };
    const Case cases[] = {
        {120, 6, 200, 4 * 50 * stepTime, 100},                // level 1: today's top
        {140, 6, 233, 4 * 50 * stepTime, 100 * 140 / 120.0f}, // top speed level 2
        {180, 6, 300, 4 * 50 * stepTime, 100 * 180 / 120.0f}, // top speed at its bound
        {120, 16, 200, 4 * 50 * 16 / 6.0f * stepTime, 100},   // boost power level 2
        {120, 36, 200, 4 * 50 * 36 / 6.0f * stepTime, 100},   // boost power at its bound
        {400, 100, 300, 4 * 50 * 36 / 6.0f * stepTime, 150},  // values stored past the bound count as the bound
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.speedValue) + " mph, " + std::to_string(c.boostValue) + " Gs";
        Engine::reset();
        SetUp();
        keys::topSpeed.currentValue.set(c.speedValue);
        keys::boostPower.currentValue.set(c.boostValue);
        buildSpine();
        spawnFloatingTop();
        steps();
        EXPECT_EQ(mc->topSpeed, c.topSpeed) << what;
        EXPECT_EQ(mc->brakeStartPoint, static_cast<float>(c.topSpeed / 4)) << what;
        mc->setEnabled(false); // the one burst below and nothing else
        setVelocity(Vec3(0));
        mc->startRoutine(mc->moveForward());
        seconds(0.2f);
        EXPECT_NEAR(velocity().z, c.firstBurst, 1e-3f) << what;

        Engine::reset();
        SetUp();
        keys::topSpeed.currentValue.set(c.speedValue);
        keys::boostPower.currentValue.set(c.boostValue);
        buildSpine();
        road(-100, 5000);
        spawnTop();
        seconds(10);
        // The top holds just above half its target, where the bursts stop adding;
        // stronger bursts can carry it past that band on towards the target.
        if (c.boostValue == 6)
            EXPECT_NEAR(velocity().z, c.settled, c.settled * 0.05f) << what;
        else
            EXPECT_GE(velocity().z, c.settled * 0.95f) << what;
        EXPECT_LT(velocity().z, c.topSpeed * 1.15f) << what;
    }
}

} // namespace playertest
