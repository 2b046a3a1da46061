// The crash components of the player's top: the obstacle count, the fall out
// of the world, the win effect, and the start and energy-death wobbles.
#include "tests/player/PlayerFixture.h"

#include <cmath>

#include "platform/physics/Collision.h"
#include "player/LattuCollision.h"
#include "player/LattuFlickeringEffect.h"
#include "player/LattuPlayerDeathEffect.h"

namespace playertest {

namespace {
// Degrees between a transform's up and world up.
float tilt(const Transform& t) {
    // The sign is lost: leaning left and right by the same angle give the same value, from 0 to
    // 180.
    return std::acos(math::clamp(glm::dot(t.up(), Vec3(0, 1, 0)), -1.0f, 1.0f)) * math::rad2deg;
}
} // namespace

TEST_F(PlayerTest, TouchingADeadlyObjectTwiceCountsOneObstacleHit) {
    buildSpine();
    GameObject* block = buildDeadBlock(Vec3(4));
    spawnFloatingTop();
    steps();
    MovementController* controller = mc;
    controller->setEnabled(false); // keep the top alive to be touched again
    auto* detector = top->getComponent<LattuCollision>();
    // The counter is static, so the test compares the difference and not the total.
    const int before = GameStatistics::Hit_Obstacles_X_Times;
    Collision contact;
    contact.gameObject = block;
    // The contacts are handed over by hand: enter, stay and enter again are three reports of one
    // block and must add one hit.
    detector->onCollisionEnter(contact);
    detector->onCollisionStay(contact);
    detector->onCollisionEnter(contact);
    EXPECT_TRUE(LattuCollision::isLattuHit);
    EXPECT_EQ(GameStatistics::Hit_Obstacles_X_Times - before, 1);
    // A plain road is no obstacle.
    LattuCollision::isLattuHit = false;
    GameObject* ground = buildRoadPiece(10);
    contact.gameObject = ground;
    // The flag is static and was cleared just before, so it could be true afterwards only if this
    // contact had set it.
    detector->onCollisionEnter(contact);
    EXPECT_FALSE(LattuCollision::isLattuHit);
}

TEST_F(PlayerTest, FallingOutOfTheWorldEndsTheRunUnlessTheLevelIsComplete) {
    for (bool complete : {false, true}) {
        Engine::reset();
        SetUp();
        buildSpine();
        // Ten units above the limit of -150, so the top is still in play when isLevelComplete is
        // set and drops past the limit during the two seconds that follow.
        spawnTop(Vec3(0, -140, 0));
        steps();
        mc->isLevelComplete = complete;
        Ref<GameObject> topRef = top;
        seconds(2);
        // The top must be deactivated and not destroyed, since the checks below go on reading it
        // and its components.
        ASSERT_TRUE(topRef);
        EXPECT_FALSE(top->activeSelf()) << "the top is put away below -150";
        EXPECT_FALSE(mc->enabled());
        EXPECT_TRUE(top->getComponent<LattuCollision>()->playerFalseFlag);
        EXPECT_EQ(gm->gameOverFlag, !complete) << (complete ? "after the level was completed" : "during the run");
        EXPECT_EQ(Analytics::sent().size(), complete ? 0u : 1u);
    }
}

TEST_F(PlayerTest, LevelCompleteShowsTheWinEffectBeforeTheCamera) {
    buildSpine(1000);
    GameObject* win = GameObject::create("WinEffect");
    Transform* camera = rig->child(0);
    camera->setPosition(Vec3(1, 12, 900));
    camera->setRotation(math::euler(10, 0, 0));
    spawnFloatingTop(Vec3(0, 50, 0));
    auto* detector = top->getComponent<LattuCollision>();
    detector->mainCamera = camera;
    detector->winEffect = &win->transform();
    steps();
    EXPECT_FALSE(win->activeSelf()) << "hidden until the level is complete";
    GlobalValues::gameStarted = true;
    // One unit past the 1000 given to buildSpine. The run is marked as started first, and the top
    // is then carried over the end.
    top->transform().setPosition(Vec3(0, 50, 1001));
    steps(2);
    EXPECT_TRUE(mc->isLevelComplete);
    EXPECT_TRUE(win->activeSelf());
    // The effect stands at the camera's position plus (0, -3.5, 4) in world axes: (1, 12, 900)
    // gives (1, 8.5, 904). Its rotation is the camera's own, with the 10 degree pitch.
    EXPECT_NEAR(glm::length(win->transform().position() - Vec3(1, 8.5f, 904)), 0, 1e-4f);
    EXPECT_NEAR(math::angle(win->transform().rotation(), camera->rotation()), 0, 0.01f);
}

TEST_F(PlayerTest, StartWobbleDiesAwayByADegreeACycle) {
    struct Case {
        bool opponent;
        bool boss;
        float amplitude;
        // One more than the amplitude, because the cycle with amplitude 0 counts too: 7, 6, 5, 4,
        // 3, 2, 1, 0 makes 8.
        int cycles; // full cycles before the top spins level
    };
    for (const Case& c : {Case{true, false, 7, 8}, Case{false, true, 15, 16}, Case{false, false, 10, 11}}) {
        Engine::reset();
        SetUp();
        GameObject* parent = GameObject::create("Top");
        GameObject* spinner = GameObject::create("Spinner", &parent->transform());
        auto* wobble = spinner->addComponent<LattuFlickeringEffect>();
        wobble->isOpponent = c.opponent;
        wobble->isBoss = c.boss;
        std::vector<float> peaks;      // largest tilt of each cycle
        const int framesPerCycle = 24; // 0.4 s at 60 Hz
        // Runs two cycles longer than the wobble, so that the last peak is measured after it has
        // ended.
        for (int frame = 0; frame < framesPerCycle * (c.cycles + 2); ++frame) {
            Engine::runFrames(1);
            const std::size_t cycle = static_cast<std::size_t>(frame / framesPerCycle);
            // Frames 0 to 23 give cycle 0 and frame 24 gives cycle 1, so a new entry opens on the
            // first frame of each cycle.
            if (peaks.size() <= cycle) peaks.push_back(0);
            peaks[cycle] = std::max(peaks[cycle], tilt(spinner->transform()));
        }
        EXPECT_NEAR(peaks[0], c.amplitude, 0.05f);
        EXPECT_NEAR(peaks[1], c.amplitude - 1, 0.05f);
        EXPECT_FALSE(wobble->enabled());
        EXPECT_TRUE(wobble->speedAchieved);
        // The field has counted the cycles by the end, for instance 8 for the opponent.
        EXPECT_EQ(wobble->lattuVelocity, c.cycles);
        EXPECT_LT(peaks.back(), 0.01f) << "level once the wobble is gone";
        // tilt cannot see a turn about the up axis, so the whole rotation is compared as well.
        EXPECT_NEAR(math::angle(spinner->transform().localRotation(), math::identity()), 0, 0.01f);
    }
}

TEST_F(PlayerTest, EnergyDeathRocksHarderForThirteenCyclesThenFallsOver) {
    GameObject* bike = GameObject::create("Bike");
    GameObject* spinner = GameObject::create("Spinner", &bike->transform());
    auto* death = spinner->addComponent<LattuPlayerDeathEffect>();
    // Disabled before the first frame runs, so the effect has no chance to start rocking.
    death->setEnabled(false);
    Engine::runFrames(5);
    EXPECT_NEAR(tilt(spinner->transform()), 0, 1e-3f) << "still until the energy runs out";
    death->setEnabled(true);
    float firstCycle = 0, lastCycle = 0;
    for (int frame = 0; frame < 24 * 13; ++frame) {
        Engine::runFrames(1);
        const float t = tilt(spinner->transform());
        if (frame < 24) firstCycle = std::max(firstCycle, t);
        // Frames 288 to 311, the thirteenth cycle.
        if (frame >= 24 * 12) lastCycle = std::max(lastCycle, t);
    }
    EXPECT_NEAR(firstCycle, 12, 0.05f);
    // Twelve cycles after the first, the peak is 12 degrees higher, which is one degree a cycle on
    // average.
    EXPECT_NEAR(lastCycle, 24, 0.05f);
    EXPECT_EQ(death->lattuVelocity, 13);
    // The rocking turns the spinner, while the fall turns its parent, so the bike must still be
    // upright here.
    EXPECT_NEAR(tilt(bike->transform()), 0, 1e-3f) << "the fall has not begun";
    Engine::runFrames(40);
    EXPECT_TRUE(death->speedAchieved);
    EXPECT_EQ(death->LeftRotateAngle, -25);
    EXPECT_EQ(death->RightRotateAngle, 25);
    // The fall ends with the bike turned 25 degrees about x and -15 about z, and it is complete
    // within these 40 frames, two thirds of a second at 60 Hz.
    EXPECT_NEAR(math::angle(bike->transform().localRotation(), math::euler(25, 0, -15)), 0, 0.01f) << "fallen over";
}

} // namespace playertest
