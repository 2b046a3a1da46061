// The follow camera: sideways position and field of view, and placement behind its target.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/CustomSmoothFollow.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

using namespace spin;

namespace {
// Checks the follow camera by setting the top's position, running frames of a known length and
// comparing its fields with worked-out values. Two parts work side by side: the side step derives
// XPos, xShift and the field of view from the top's x, and the placement puts the rig behind the
// target and needs one to exist. Most eases add (goal - value) * rate * frame, so a single frame
// gives an exact number. Several tests run one frame first, so that the follow has set itself up
// before they change it.
constexpr float frame = 1.0f / 60.0f;

// The target stays null when the scene is built without one, so only tests that asked for it may
// use that pointer.
struct Scene {
    GameObject* top = nullptr;
    GameObject* target = nullptr;
    GameObject* rig = nullptr;
    CustomSmoothFollow* follow = nullptr;
    Camera* camera = nullptr;
};

// No frame is run here, which lets a test place its objects before the follow first looks at them.
// Without a target no object carries the followTarget tag, and the follow's target stays null.
Scene makeScene(bool withTarget) {
    ConstructionScope building;
    Scene s;
    s.top = GameObject::create("Top");
    s.top->tag = "Player";
    if (withTarget) {
        s.target = GameObject::create("FollowTarget");
        s.target->tag = "followTarget";
    }
    s.rig = GameObject::create("CameraRig");
    s.rig->transform().setPosition({3, 4, 5});
    s.follow = s.rig->addComponent<CustomSmoothFollow>();
    s.follow->rotationDamping = 3;
    s.follow->heightDamping = 2;
    GameObject* cam = GameObject::create("Main Camera", &s.rig->transform());
    cam->tag = "MainCamera";
    s.camera = cam->addComponent<Camera>();
    return s;
}
} // namespace

TEST(CustomSmoothFollow, WithoutFollowTargetPlacementRestsWhileTheSideStepRuns) {
    Scene s = makeScene(false);
    s.top->transform().setPosition({10, 0, 0});
    s.camera->fieldOfView = 60;
    Engine::runFrames(30, frame);
    EXPECT_EQ(s.follow->target.get(), nullptr);
    EXPECT_EQ(s.rig->transform().position(), Vec3(3, 4, 5));
    // Normal view: the field of view eases toward 80, XPos is 0.8 x the top's x.
    EXPECT_NEAR(s.camera->fieldOfView, 80 - 20 * std::pow(1 - 5 * frame, 30.0f), 1e-2f);
    // The offset is the part of the top's x that the camera does not follow: 10 - 0.8 * 10 = 2.
    EXPECT_NEAR(s.follow->xOffset, 2, 1e-5f);
    EXPECT_NEAR(s.follow->XPos, 8, 1e-5f);
    // The pitch set before the first frame.
    EXPECT_NEAR(math::wrap180(s.rig->transform().eulerAngles().x), 15, 1e-3f);
}

// The shift is the size of the top's x without its sign, and the wanted view is 55 + 4.5 * shift:
// 2 gives 64, 1 gives 59.5 and 6.9 gives 86.05.
TEST(CustomSmoothFollow, SideShiftSetsTheWantedViewBelowSeven) {
    Scene s = makeScene(true);
    struct Case {
        float topX;
        float xShift;
        float view;
    };
    // Each row follows the one before: at initialBikeX the shift keeps its last
    // value, and from 7 on the view keeps its last value.
    const Case cases[] = {
        {2.0f, 2.0f, 64.0f},  {0.0f, 2.0f, 64.0f},   {-6.9f, 6.9f, 86.05f},
        {7.0f, 7.0f, 86.05f}, {-9.0f, 9.0f, 86.05f}, {1.0f, 1.0f, 59.5f},
    };
    for (const Case& c : cases) {
        // One frame per row is enough because shift and view are set outright, not eased. The rows
        // cannot be reordered, as two kinds of them rely on values kept from earlier ones.
        s.top->transform().setLocalPosition({c.topX, 0, 0});
        Engine::runFrames(1, frame);
        EXPECT_NEAR(s.follow->xShift, c.xShift, 1e-4f) << "top x " << c.topX;
        EXPECT_NEAR(s.follow->view, c.view, 1e-3f) << "top x " << c.topX;
    }
}

TEST(CustomSmoothFollow, PlacesTheCameraBehindAndAboveTheTarget) {
    Scene s = makeScene(true);
    s.target->transform().setPosition({0, 2, 100});
    s.top->transform().setPosition({5, 1, 100});
    // Eight seconds let the damped height and heading settle, so the checks below compare resting
    // values.
    Engine::runGameSeconds(8, frame);
    const Vec3 p = s.rig->transform().position();
    EXPECT_NEAR(p.x, 4, 1e-4f);        // XPos
    EXPECT_NEAR(p.y, 2 + 5, 1e-3f);    // target height + height
    EXPECT_NEAR(p.z, 100 - 10, 1e-3f); // distance behind along the heading
    EXPECT_NEAR(math::wrap180(s.rig->transform().eulerAngles().x), 15, 1e-3f);
}

TEST(CustomSmoothFollow, SideViewEasesToItsOwnFieldOfViewAndTowardTheTop) {
    Scene s = makeScene(true);
    s.top->transform().setPosition({6, 0, 0});
    Engine::runFrames(1, frame);
    // The view is set by hand so that the next frame starts from a known number: 70 + (40 - 70) *
    // 2 / 60 = 69.
    s.camera->fieldOfView = 70;
    const float x0 = s.follow->XPos;
    s.follow->changeFOV(40, true, false);
    EXPECT_TRUE(s.follow->sideViewOn);
    EXPECT_FALSE(s.follow->useLookAt);
    Engine::runFrames(1, frame);
    EXPECT_NEAR(s.camera->fieldOfView, 70 + (40 - 70) * 2 * frame, 1e-3f);
    // In the side view the goal is the top's full x, 6, and no longer 0.8 of it. One frame closes
    // 3/60, or 5 %, of the gap.
    EXPECT_NEAR(s.follow->XPos, x0 + (6 - x0) * 3 * frame, 1e-4f);
    EXPECT_FLOAT_EQ(s.follow->view, 40);
}

TEST(CustomSmoothFollow, UnscaledCentreViewDriftsToTheMiddleInRealTime) {
    Scene s = makeScene(true);
    s.top->transform().setPosition({6, 0, 0});
    Engine::runFrames(1, frame);
    s.follow->useUnscaledTime = true;
    // Halving the time scale tells the two clocks apart: real time leaves about 97.7 % of x0 after
    // one frame, scaled time would leave about 98.8 %.
    Time::timeScale = 0.5f;
    const float x0 = s.follow->XPos;
    Engine::runFrames(1, frame);
    EXPECT_NEAR(s.follow->XPos, x0 * (1 - 1.4f * frame), 1e-4f);
}

TEST(CustomSmoothFollow, SwitchTargetRemembersTheOldOne) {
    Scene s = makeScene(true);
    // The follow finds its tagged target in this frame, so there is an old target to remember when
    // the switch comes.
    Engine::runFrames(1, frame);
    GameObject* boss = GameObject::create("Boss");
    s.follow->switchTarget(&boss->transform());
    EXPECT_EQ(s.follow->target.get(), &boss->transform());
    EXPECT_EQ(s.follow->savedTarget.get(), &s.target->transform());
}

TEST(CustomSmoothFollow, ZoomInEasesTheDistanceTowardFive) {
    Scene s = makeScene(true);
    Engine::runFrames(1, frame);
    s.follow->zoomIn = true;
    Engine::runFrames(1, frame);
    // Exactly one frame has run with zoomIn set, so the distance goes from 10 to about 9.88.
    EXPECT_NEAR(s.follow->distance, 10 + (5 - 10) * 1.4f * frame, 1e-4f);
}
