// What the player's top does on the track's solids and trigger volumes:
// landing, rings, side pads, falling off or through the road, props, and
// the kill sequence on a deadly block.
#include "tests/player/PlayerFixture.h"

#include "opponents/RollOn.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/Device.h"
#include "ui/UIManager.h"

namespace playertest {

namespace {
// A contact as the physics layer reports it, for the rules at exact speeds.
Collision contactWith(GameObject& other) {
    // Only the touched object and its transform are filled in; whatever else a Collision holds
    // keeps its default value.
    Collision c;
    c.gameObject = &other;
    c.transform = &other.transform();
    return c;
}

// Counts how often its object is shown.
class CountShows : public Component {
public:
    // A counter owned by the test. It has to be set before the object is enabled, because onEnable
    // increments straight through it.
    int* shows = nullptr;
    void onEnable() override { ++*shows; }
};
} // namespace

TEST_F(PlayerTest, LandingGroundsOnlyAboveTenOnContactBeginButAlwaysOnStay) {
    struct Case {
        float vz;
        bool groundedOnBegin;
    };
    // The speed limit is strict: exactly 10 does not ground the top on first contact, while 10.5
    // does.
    for (const Case& c : {Case{10, false}, Case{10.5f, true}}) {
        // The test framework calls SetUp once per test, so each round resets the engine and calls
        // it again by hand. Without that, the second case would start with the first one's objects
        // and flags.
        Engine::reset();
        SetUp();
        buildSpine();
        GameObject* ground = road(-50, 50);
        spawnFloatingTop();
        steps();
        // Set directly before the handler is called, with no step in between, so the handler sees
        // exactly this speed.
        setVelocity(Vec3(0, -5, c.vz));
        mc->onCollisionEnter(contactWith(*ground));
        EXPECT_EQ(mc->isGrounded, c.groundedOnBegin) << "vz " << c.vz;
        EXPECT_EQ(mc->pointsGiven, c.groundedOnBegin) << "vz " << c.vz;
        // The speed has not changed since the first contact. At 10 the begin handler has just
        // refused to ground the top, so it is the stay handler alone that grounds it here.
        mc->onCollisionStay(contactWith(*ground));
        EXPECT_TRUE(mc->isGrounded) << "vz " << c.vz;
    }
    // Through the physics layer: a top dropped onto the road lands and leaves it again.
    Engine::reset();
    SetUp();
    buildSpine();
    road(-50, 500);
    spawnTop(Vec3(0, 6, 0));
    steps();
    // 30 is well above the limit of ten, so the landing may ground the top on its first contact
    // and give the points as well.
    setVelocity(Vec3(0, 0, 30));
    seconds(1.5f);
    EXPECT_TRUE(mc->isGrounded);
    EXPECT_TRUE(mc->pointsGiven);
    EXPECT_EQ(mc->heightFlag, 0) << "a contact resets the height tier";
    // Lifting the top 20 units breaks the contact without a jump; the steps that follow let the
    // physics layer report that it has left the road.
    top->transform().setPosition(top->transform().position() + Vec3(0, 20, 0));
    steps(2);
    EXPECT_FALSE(mc->isGrounded) << "leaving the road ends the grounding";
}

TEST_F(PlayerTest, AirTimeOfAHundredthOfASecondEarnsTheLandingEffect) {
    struct Case {
        float airTime;
        int points;
    };
    // Points come to a hundred per second of air time: 0.5 s gives 50 and 0.01 s gives 1, while
    // 0.009 s falls short of a whole point and gives 0. The bonus and the squash both depend on
    // having at least one point.
    for (const Case& c : {Case{0.009f, 0}, Case{0.01f, 1}, Case{0.5f, 50}}) {
        Engine::reset();
        SetUp();
        buildSpine();
        GameObject* ground = road(-50, 50);
        spawnFloatingTop();
        steps();
        // Written after the steps, so the time the top has really been floating does not alter the
        // value under test.
        mc->airTime = c.airTime;
        setVelocity(Vec3(0, -5, 30));
        mc->onCollisionEnter(contactWith(*ground));
        EXPECT_EQ(mc->airTimePoints, c.points) << "air time " << c.airTime;
        EXPECT_EQ(mc->bonusShown, c.points >= 1);
        steps();
        EXPECT_EQ(mc->bikeAnimator->isInTransition(), c.points >= 1) << "the body squashes only with points";
    }
}

TEST_F(PlayerTest, AJumpPadLaunchesCountsOneJumpFlipsTheTopAndLandsWithAShake) {
    buildSpine();
    road(-50, 800);
    place(buildJumpPad(30), Vec3(0, 0, 80));
    spawnTop();
    // The statistic is static and may already hold jumps from elsewhere, so only the difference is
    // checked.
    const int jumpsBefore = GameStatistics::Jump_X_times;
    float highest = 0;
    bool flipped = false;
    // The peak and the flip are passing states, so they are sampled after every step; looking only
    // at the end would miss both. An up vector with y below -0.9 is within about 26 degrees of
    // upside down.
    for (int i = 0; i < 150; ++i) {
        steps();
        highest = std::max(highest, top->transform().position().y);
        flipped = flipped || top->transform().up().y < -0.9f;
    }
    EXPECT_GT(highest, 30) << "launched high";
    EXPECT_EQ(GameStatistics::Jump_X_times - jumpsBefore, 1) << "one pad contact, one jump";
    EXPECT_TRUE(flipped) << "the top turned over once in the air";
    EXPECT_FALSE(mc->flipFlag) << "the flip request was taken";
    seconds(3);
    EXPECT_TRUE(mc->isGrounded);
    EXPECT_FALSE(mc->playerBoostJump) << "the landing after the pad was played";
    EXPECT_FALSE(mc->isDead);
    EXPECT_GT(top->transform().up().y, 0.99f) << "upright again on the road";
}

TEST_F(PlayerTest, ADashOrTheBossesDeathMakesTheHandsPushOnce) {
    buildSpine();
    road(-50, 800);
    spawnTop();
    steps();
    // Both hands start hidden, so finding them active after the next step proves that the flag
    // brought them out.
    mc->animObject->setActive(false);
    mc->animObject2->setActive(false);
    GlobalValues::gameStarted = true;
    RollOn::oppRollOnFlag = true;
    steps();
    EXPECT_TRUE(mc->animObject->activeSelf());
    EXPECT_TRUE(mc->animObject2->activeSelf());
    EXPECT_TRUE(mc->anim->isPlaying("HandAnim"));
    // Lowered after a single step, so the flag makes one request; the rest of the sequence has to
    // run on by itself.
    RollOn::oppRollOnFlag = false;
    seconds(0.5f);
    EXPECT_TRUE(mc->handAnimParticle->activeSelf()) << "particles from 0.4 s";
    // This brings the total to 2.5 s, just past the 2.35 s at which the hands go. The later wait
    // of 1.3 s brings it to 3.8 s, past the particles' end at 2.35 + 1.2 = 3.55 s.
    seconds(2);
    EXPECT_FALSE(mc->animObject->activeSelf()) << "the hands go at 2.35 s";
    EXPECT_FALSE(mc->animObject2->activeSelf());
    seconds(1.3f);
    EXPECT_FALSE(mc->handAnimParticle->activeSelf()) << "and their particles 1.2 s later";
}

TEST_F(PlayerTest, RingGroupsPayOncePerGroupUntilAnotherGroupIsTaken) {
    struct Case {
        std::vector<const char*> groups;
        int paid;
    };
    // Only the last group taken is remembered. A, B, A pays three times because B has replaced A
    // by the time the second A comes, while A, A pays once, even though the two are separate
    // objects: the name decides.
    for (const Case& c : {Case{{"A", "B", "A"}, 3}, Case{{"A", "A"}, 1}}) {
        Engine::reset();
        SetUp();
        buildSpine();
        road(-50, 800);
        float z = 60;
        for (const char* name : c.groups) {
            GameObject* group = place(buildRingGroup(3, 10, 1.5f), Vec3(0, 0, z));
            group->name = name;
            // After the loop z lies 90 units beyond the last group. Three groups stand at 60, 150
            // and 240 and leave z at 330, so a top beyond z has passed them all.
            z += 90;
        }
        spawnTop();
        // Effects are made once and reused, so count each time one is shown.
        int effects = 0;
        mc->scoreEffect = [&effects] {
            GameObject* fx = GameObject::create("Effect");
            fx->addComponent<CountShows>()->shows = &effects;
            return fx;
        };
        seconds(4);
        ASSERT_GT(top->transform().position().z, z) << "the top passed every group";
        EXPECT_EQ(effects, c.paid);
        EXPECT_EQ(mc->trigger, c.groups.back());
    }
}

TEST_F(PlayerTest, SidePadsHoldTheSideSpeedAndTakeFromTheForwardSpeed) {
    struct Case {
        bool left;
        float sideSpeed;
    };
    for (const Case& c : {Case{true, 20}, Case{false, -20}}) {
        Engine::reset();
        SetUp();
        buildSpine();
        road(-50, 800);
        place(buildSidePad(c.left), Vec3(0, 0, 80));
        spawnTop();
        int inside = 0;
        for (int i = 0; i < 150; ++i) {
            steps();
            const float z = top->transform().position().z;
            // Samples are taken only within 6 units of the pad's centre at z 80, where the side
            // speed must be exact at every step and not merely on entry.
            if (z > 74 && z < 86) {
                ++inside;
                EXPECT_FLOAT_EQ(velocity().x, c.sideSpeed) << "at z " << z;
            }
        }
        // Without this check a top that never came near the pad would pass, since the expectation
        // in the loop would not have run at all.
        EXPECT_GT(inside, 1);
        EXPECT_NE(top->transform().position().x, 0);
    }
    // The forward speed loses 1 each step inside, on top of whatever drives it.
    Engine::reset();
    SetUp();
    buildSpine();
    road(-50, 800);
    GameObject* pad = place(buildSidePad(true), Vec3(0, 0, 0));
    spawnFloatingTop(Vec3(0, 1.5f, 0));
    steps();
    // With the controller off, nothing of its own drives the top forward, so one step inside the
    // pad shows the bare loss: 5 - 1 = 4.
    mc->setEnabled(false);
    setVelocity(Vec3(0, 0, 5));
    steps();
    EXPECT_NEAR(velocity().z, 4, 1e-3f);
    EXPECT_FLOAT_EQ(velocity().x, 20);
    (void)pad;
}

TEST_F(PlayerTest, FallingOffTheTrackEndsTheRun) {
    buildSpine();
    road(-50, 120);
    place(buildFellDown(800), Vec3(0, 0, 300));
    spawnTop();
    seconds(6);
    EXPECT_TRUE(mc->triggerFlag);
    EXPECT_TRUE(gm->gameOverFlag);
    // An assertion that stops the test, because the next line reads the first element and an empty
    // list has none.
    ASSERT_EQ(Analytics::sent().size(), 1u);
    EXPECT_EQ(Analytics::sent()[0].status, ProgressionStatus::Fail);
    EXPECT_TRUE(mc->enabled()) << "the controller keeps running after a fall";
}

TEST_F(PlayerTest, ADeadlyHitAfterFallingOffDoesNotEndTheRunAgain) {
    buildSpine();
    auto* ui = GameObject::create("Interface")->addComponent<UIManager>();
    GameObject* screen = GameObject::create("GameOverScreen");
    screen->setActive(false);
    ui->gameOverScreen = screen;
    road(-50, 120);
    place(buildFellDown(800), Vec3(0, 0, 300));
    // Something deadly down where the top falls to.
    place(buildDeadBlock(Vec3(60, 4, 400)), Vec3(0, -70, 300));
    spawnTop();
    const int deathsBefore = GameStatistics::Die_X_Times;
    // The loop ends at the step in which the top dies. The cap of 400 steps turns a miss into a
    // failure instead of an endless loop.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 400 && !mc->isDead; ++i) steps();
        return mc->isDead;
    }()) << "the top reaches the deadly block";
    EXPECT_TRUE(gm->gameOverFlag);
    seconds(2.5f);
    ASSERT_TRUE(screen->activeSelf()) << "the game-over screen opened";
    // Closed by hand, so that only a second opening could make it active again during the wait
    // that follows.
    screen->setActive(false);
    seconds(3);
    EXPECT_FALSE(screen->activeSelf()) << "a second result timer would open it again";
    EXPECT_EQ(GameStatistics::Die_X_Times - deathsBefore, 1);
    EXPECT_EQ(Analytics::sent().size(), 1u) << "one fail event";
}

TEST_F(PlayerTest, FallingDownOpensTheRoadUnderTheTop) {
    buildSpine();
    road(-50, 100);
    // The trap stands at z 140, the middle of the gap between the road ending at 100 and the one
    // starting at 180, so the top has to cross it.
    GameObject* trap = place(buildFallingDown(80), Vec3(0, 0, 140));
    road(180, 800);
    spawnTop();
    Transform* trapRoad = trap->transform().find("FallingRoad");
    ASSERT_NE(trapRoad, nullptr);
    mc->tempRoad = trapRoad;
    // The starting value only has to lie above the -1 checked below; the minimum is kept at every
    // step because the top may not end at its lowest point.
    float lowest = 10;
    for (int i = 0; i < 200; ++i) {
        steps();
        lowest = std::min(lowest, top->transform().position().y);
    }
    EXPECT_TRUE(mc->triggerFlag);
    EXPECT_TRUE(mc->addForceFlag);
    EXPECT_TRUE(trapRoad->gameObject().getComponent<BoxCollider>()->isTrigger());
    EXPECT_LT(lowest, -1) << "the top fell through its road";
    EXPECT_TRUE(mc->isDead) << "and its rider met the opened road";
}

TEST_F(PlayerTest, APropBreaksIntoLoosePiecesThatTheScatterVolumeThrows) {
    buildSpine();
    road(-50, 800);
    GameObject* prop = place(buildProp(false, true), Vec3(0, 0, 60));
    // A Ref turns false once its object is destroyed, which is how the end of the test sees that
    // the prop is gone. The crates are held in the same way because they may vanish too.
    Ref<GameObject> propRef = prop;
    std::vector<Ref<GameObject>> crates;
    std::vector<Vec3> before;
    for (Transform* child : prop->transform().children())
        if (child->gameObject().name == "Crate") {
            crates.emplace_back(&child->gameObject());
            before.push_back(child->position());
        }
    ASSERT_EQ(crates.size(), 6u);
    spawnTop();
    int loose = 0;
    // The loop stops at the first step in which any crate has a body. Expecting all six right
    // afterwards therefore means that they come loose in the same step, not one after another.
    for (int i = 0; i < 100 && loose == 0; ++i) {
        steps();
        loose = 0;
        for (auto& c : crates) loose += c && c->getComponent<Rigidbody>() != nullptr;
    }
    EXPECT_EQ(loose, 6) << "every piece got a body";
    EXPECT_EQ(mc->objectCount, 7) << "six pieces and the scatter volume";
    seconds(0.5f);
    float moved = 0;
    for (std::size_t i = 0; i < crates.size(); ++i)
        if (crates[i]) moved = std::max(moved, glm::length(crates[i]->transform().position() - before[i]));
    EXPECT_GT(moved, 10) << "the pieces were thrown";
    // Together with the half second above this makes 1.7 s, just past the 1.5 s after which the
    // prop is removed.
    seconds(1.2f);
    EXPECT_FALSE(propRef) << "the prop is gone 1.5 s after the break";
}

TEST_F(PlayerTest, HittingADeadlyBlockRunsTheKillSequenceOnce) {
    buildSpine();
    road(-50, 800);
    place(buildDeadBlock(Vec3(20, 6, 6)), Vec3(0, 0, 60));
    spawnTop();
    // Kept as a Ref so that the removal of the body can be seen later; a plain pointer would be
    // left dangling.
    Ref<Rigidbody> topBody = body;
    const int hitsBefore = GameStatistics::Hit_Obstacles_X_Times;
    const int deathsBefore = GameStatistics::Die_X_Times;
    for (int i = 0; i < 200 && !mc->isDead; ++i) steps();
    ASSERT_TRUE(mc->isDead);
    EXPECT_EQ(mc->gameOver, 1);
    EXPECT_FALSE(mc->enabled());
    EXPECT_EQ(Time::timeScale, 0.5f);
    EXPECT_EQ(Device::vibrationCount(), 1);
    EXPECT_TRUE(gm->gameOverFlag);
    EXPECT_TRUE(mc->recorded);
    EXPECT_FALSE(mc->character->activeSelf());
    EXPECT_TRUE(mc->dummy->activeSelf());
    // The body's removal is checked one step after the hit, not in the same step.
    steps();
    EXPECT_FALSE(topBody) << "the top's own body is removed";
    EXPECT_FALSE(top->getComponent<SphereCollider>()->enabled());
    auto* bikeBody = mc->bike->getComponent<Rigidbody>();
    ASSERT_NE(bikeBody, nullptr);
    EXPECT_GT(bikeBody->velocity().y, 20) << "the body is thrown up";
    EXPECT_GT(mc->dummy->getComponent<Rigidbody>()->velocity().y, 20) << "the rider is thrown up";
    // The values are read again after three more seconds to show that nothing in the sequence
    // fires twice while the wreck is still moving.
    seconds(3);
    EXPECT_EQ(Time::timeScale, 0.5f) << "slow motion lasts until the scene reloads";
    EXPECT_EQ(Device::vibrationCount(), 1);
    EXPECT_EQ(GameStatistics::Hit_Obstacles_X_Times - hitsBefore, 1);
    EXPECT_EQ(GameStatistics::Die_X_Times - deathsBefore, 1);
}

} // namespace playertest
