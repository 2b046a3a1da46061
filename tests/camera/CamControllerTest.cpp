// The camera rig: its two openings, its shakes and the buy effect.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera/CamController.h"
#include "camera/CustomSmoothFollow.h"
#include "camera/TempFollowScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

using namespace spin;

namespace {
// Builds a camera rig by hand, runs it at a fixed 60 frames a second and compares its fields with
// worked-out values. The controller decides which of two follow components drives the rig: the
// rotating opening starts on the simple one and changes over at 6 s, while the straight opening is
// on the follow camera after its first frame. Shakes move the camera child inside the rig, so they
// add to whatever the follow does. The step has to stay fixed because the opening's eases move by
// a share per frame, and another frame rate would give other numbers.
constexpr float frame = 1.0f / 60.0f;

struct Rig {
    GameObject* rig = nullptr;
    GameObject* camera = nullptr;
    TempFollowScript* simple = nullptr;
    CamController* controller = nullptr;
    CustomSmoothFollow* follow = nullptr;
};

// The rig as the level scene builds it: the simpler follow, the controller and
// the follow camera on the rig, the camera as its child.
Rig makeRig(TransitionType opening) {
    ConstructionScope building;
    GameObject* top = GameObject::create("Top");
    top->tag = "Player";
    // The follow camera is never handed this object and finds it by its tag, while the simple
    // follow gets it directly below.
    GameObject* target = GameObject::create("FollowTarget");
    target->tag = "followTarget";
    target->transform().setPosition({0, 1, 50});

    Rig r;
    r.rig = GameObject::create("CameraRig");
    r.simple = r.rig->addComponent<TempFollowScript>();
    r.simple->target = &target->transform();
    r.simple->distance = 30;
    r.simple->height = 12;
    r.controller = r.rig->addComponent<CamController>();
    // The opening and the initial pose have to be set before the first frame, which already acts
    // on them: it enables one of the follows and moves the rig to the pose.
    r.controller->camTransition = opening;
    r.controller->initialCamPos = {25, 18, 20};
    r.controller->initialCamRot = {10, -60, 0};
    r.follow = r.rig->addComponent<CustomSmoothFollow>();
    r.camera = GameObject::create("Main Camera", &r.rig->transform());
    r.camera->tag = "MainCamera";
    r.camera->addComponent<Camera>();
    return r;
}

// Wrapping gives the roll a sign, so that 358 degrees reads as -2 and a left roll can be compared
// with a right one.
float signedRoll(const Transform& t) {
    return math::wrap180(t.localEulerAngles().z);
}
} // namespace

TEST(CamController, RotatingOpeningHandsOverAfterSixSecondsAndEasesOutFromTen) {
    Rig r = makeRig(TransitionType::rotating);
    Engine::runFrames(1, frame);
    EXPECT_EQ(CamController::instance.get(), r.controller);
    EXPECT_TRUE(r.simple->enabled());
    EXPECT_FALSE(r.follow->enabled());

    // Per frame, not per second: 1 % of the way to 3 and 5 % of the way to 1.8 each frame.
    Engine::runFrames(59, frame);
    // The exponent is 60 because the single frame above counts as well. From 30 the distance has
    // come down to about 17.8, and from 12 the height to about 2.3.
    EXPECT_NEAR(r.simple->distance, 3 + 27 * std::pow(0.99f, 60.0f), 1e-3f);
    EXPECT_NEAR(r.simple->height, 1.8f + 10.2f * std::pow(0.95f, 60.0f), 1e-3f);

    // runGameSeconds takes a length of time, so subtracting Time::time turns it into "run until
    // 5.9 s". The checks at 5.9 and 6.05 s enclose the change at 6 s.
    Engine::runGameSeconds(5.9f - Time::time, frame);
    EXPECT_TRUE(r.simple->enabled());
    EXPECT_FALSE(r.follow->enabled());
    Engine::runGameSeconds(6.05f - Time::time, frame);
    EXPECT_FALSE(r.simple->enabled());
    EXPECT_TRUE(r.follow->enabled());

    // The follow camera keeps its own numbers until 10 s ...
    Engine::runGameSeconds(9.95f - Time::time, frame);
    EXPECT_FALSE(r.controller->zoomOut);
    EXPECT_FLOAT_EQ(r.follow->distance, 10);
    EXPECT_FLOAT_EQ(r.follow->height, 5);

    // ... then creeps toward distance 19 and height 1 by 1 % a frame.
    Engine::runGameSeconds(10.02f - Time::time, frame);
    ASSERT_TRUE(r.controller->zoomOut);
    // The start values are read here, not assumed to be 10 and 5, because the ease may already
    // have run for a frame or so when zoomOut is seen.
    const float d0 = r.follow->distance, h0 = r.follow->height;
    Engine::runFrames(100, frame);
    // Each frame leaves 99 % of the gap, so 100 frames leave about 37 %: from 10, the distance
    // reaches about 15.7.
    EXPECT_NEAR(r.follow->distance, 19 - (19 - d0) * std::pow(0.99f, 100.0f), 1e-3f);
    EXPECT_NEAR(r.follow->height, 1 + (h0 - 1) * std::pow(0.99f, 100.0f), 1e-3f);
    EXPECT_GT(r.follow->distance, 14);
}

TEST(CamController, RotatingOpeningStartsTheRigAtItsInitialPose) {
    Rig r = makeRig(TransitionType::rotating);
    r.simple->setEnabled(false); // nothing else moves the rig in this frame
    Engine::runFrames(1, frame);
    const Vec3 p = r.rig->transform().position();
    EXPECT_NEAR(p.x, 25, 1e-4f);
    EXPECT_NEAR(p.y, 18, 1e-4f);
    EXPECT_NEAR(p.z, 20, 1e-4f);
    EXPECT_NEAR(math::wrap180(r.rig->transform().localEulerAngles().y), -60, 1e-3f);
}

TEST(CamController, StraightOpeningNeverChangesTheFollowDistanceOrHeight) {
    Rig r = makeRig(TransitionType::straight);
    Engine::runFrames(1, frame);
    EXPECT_TRUE(r.follow->enabled());
    EXPECT_FALSE(r.simple->enabled());
    // Fifteen seconds also go beyond the 10 s mark of the rotating opening. Five seconds of its
    // ease would bring the distance to about 18.6, so a wrong ease could not go unnoticed.
    Engine::runGameSeconds(15, frame);
    EXPECT_TRUE(r.controller->zoomOut); // set after 4 s, but only the rotating opening acts on it
    EXPECT_FLOAT_EQ(r.follow->distance, 10);
    EXPECT_FLOAT_EQ(r.follow->height, 5);
}

TEST(CamController, LandingShakeIsSeenOverTheFollowAndSettles) {
    Rig r = makeRig(TransitionType::straight);
    Engine::runFrames(5, frame);
    r.controller->shakeCamOnLand();
    float largest = 0;
    for (int i = 0; i < 12; ++i) {
        Engine::runFrames(1, frame);
        // The follow placed the rig; the camera's offset within it is the shake.
        const Vec3 off = r.camera->transform().localPosition();
        EXPECT_NEAR(off.x, 0, 1e-4f);
        EXPECT_NEAR(off.z, 0, 1e-4f);
        EXPECT_LE(std::fabs(off.y), 0.4f + 1e-4f);
        // The upper bound alone would also pass for a camera that never moved. The largest offset
        // is kept to show that there was a shake.
        largest = std::max(largest, std::fabs(off.y));
    }
    EXPECT_GT(largest, 0.05f);
    // With the 12 frames above this makes 0.5 s since the landing, by which time the offset has to
    // be back at zero.
    Engine::runGameSeconds(0.3f, frame);
    EXPECT_NEAR(glm::length(r.camera->transform().localPosition()), 0, 1e-5f);
}

TEST(CamController, RollShakeOfMinusTwoGoesTheOtherWay) {
    auto record = [](float rotZ) {
        Engine::reset();
        // Both recordings start from the same seed, so the shake draws the same random numbers and
        // only the sign of rotZ differs. Without this the two runs could not be compared frame by
        // frame.
        Random::seed(99);
        Rig r = makeRig(TransitionType::straight);
        Engine::runFrames(2, frame);
        r.controller->shakeCamOnHitOpp(rotZ);
        std::vector<float> rolls;
        for (int i = 0; i < 25; ++i) {
            Engine::runFrames(1, frame);
            rolls.push_back(signedRoll(r.camera->transform()));
        }
        // The 25 frames cover about 0.42 s. This wait passes the 0.5 s of the shake, so the last
        // entry holds the settled roll, not one more sample of the shake.
        Engine::runGameSeconds(0.2f, frame);
        rolls.push_back(signedRoll(r.camera->transform()));
        return rolls;
    };
    const std::vector<float> right = record(2);
    const std::vector<float> left = record(-2);
    ASSERT_EQ(right.size(), left.size());
    float largest = 0;
    for (std::size_t i = 0; i < right.size(); ++i) {
        EXPECT_NEAR(left[i], -right[i], 1e-3f) << "frame " << i;
        EXPECT_LE(std::fabs(right[i]), 2 + 1e-3f);
        largest = std::max(largest, std::fabs(right[i]));
    }
    EXPECT_GT(largest, 0.2f);
    EXPECT_NEAR(right.back(), 0, 1e-3f); // settled after 0.5 s
}

TEST(CamController, BuyEffectStandsTenAboveTheRigForOneAndAHalfSeconds) {
    Rig r = makeRig(TransitionType::straight);
    // The template must be set before finishEffect uses it, and the name given here is the one the
    // searches below look for under the rig.
    r.controller->buyEffectTemplate = [] { return GameObject::create("BuyEffect"); };
    Engine::runFrames(1, frame);
    r.controller->finishEffect();
    Transform* effect = r.rig->transform().find("BuyEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->localPosition(), Vec3(0, 10, 0));
    // The checks at 1.4 and 1.6 s enclose the effect's life of 1.5 s.
    Engine::runGameSeconds(1.4f, frame);
    EXPECT_NE(r.rig->transform().find("BuyEffect"), nullptr);
    Engine::runGameSeconds(0.2f, frame);
    EXPECT_EQ(r.rig->transform().find("BuyEffect"), nullptr);
}

TEST(CamController, ZoomInRoutinesStopBelowTheirFloors) {
    Rig r = makeRig(TransitionType::straight);
    Engine::runFrames(1, frame);
    // With the follow switched off, the two routines alone change its distance and height. They
    // run on the controller, so they go on regardless.
    r.follow->setEnabled(false);
    r.follow->distance = 15;
    r.follow->height = 1;
    r.controller->startRoutine(r.controller->zoomInDistance());
    r.controller->startRoutine(r.controller->zoomInHieght());
    Engine::runGameSeconds(3, frame);
    EXPECT_LT(r.follow->distance, 14);
    // Each routine ends with the first value below its floor, 14 or 0.25. The lower bounds show
    // that it did not carry on from there.
    EXPECT_GT(r.follow->distance, 13.85f);
    EXPECT_LT(r.follow->height, 0.25f);
    EXPECT_GT(r.follow->height, 0.1f);
}
