// The rotating opening's framing: the top held in one place on screen while
// the fly-in swings in, hands over and the follow camera eases out, with no
// jump of the rig at the handover, and the rig given back afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "camera/CamController.h"
#include "camera/CustomSmoothFollow.h"
#include "camera/FollowTarget.h"
#include "camera/OpeningFraming.h"
#include "camera/TempFollowScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

using namespace spin;

namespace {
constexpr float frame = 1.0f / 60.0f;

// Runs down the road and weaves across it, as the home view's top does.
class Runner : public Component {
public:
    void update() override {
        Vec3 p = transform().position();
        p.z += 50 * Time::deltaTime;
        p.x = 12 * std::sin(0.8f * Time::time);
        transform().setPosition(p);
    }
};

struct Opening {
    GameObject* top = nullptr;
    GameObject* rig = nullptr;
    Camera* camera = nullptr;
    TempFollowScript* flyIn = nullptr;
    CustomSmoothFollow* follow = nullptr;
    OpeningFraming* framing = nullptr;
};

// A point riding with the top at a fixed offset, as the level scene makes them.
Transform* marker(const char* name, Vec3 offset, Transform& top) {
    GameObject* lift = GameObject::create(std::string(name) + "Offset");
    lift->transform().setPosition(offset);
    GameObject* point = GameObject::create(name, &lift->transform());
    point->addComponent<FollowTarget>()->target = &top;
    return &point->transform();
}

// The rig of a rotating opening with the level scene's numbers.
Opening makeOpening() {
    ConstructionScope building;
    Opening o;
    o.top = GameObject::create("Top");
    o.top->tag = "Player";
    o.top->transform().setPosition({0, 1.5f, 0});
    o.top->addComponent<Runner>();
    marker("FollowTarget", {0, 8, -11}, o.top->transform())->gameObject().tag = "followTarget";
    Transform* flyInPoint = marker("FlyInTarget", {0, 11.2f, -17}, o.top->transform());

    o.rig = GameObject::create("CameraRig");
    o.flyIn = o.rig->addComponent<TempFollowScript>();
    o.flyIn->target = flyInPoint;
    o.flyIn->distance = 40;
    o.flyIn->height = 14;
    o.flyIn->rotationDamping = 1.5f;
    o.flyIn->heightDamping = 1.2f;
    auto* ctl = o.rig->addComponent<CamController>();
    ctl->camTransition = TransitionType::rotating;
    ctl->initialCamPos = {45, 35, 60};
    ctl->initialCamRot = {25, -140, 0};
    o.follow = o.rig->addComponent<CustomSmoothFollow>();
    o.follow->heightDamping = 16;
    o.framing = o.rig->addComponent<OpeningFraming>();
    GameObject* cam = GameObject::create("Main Camera", &o.rig->transform());
    cam->transform().setLocalEulerAngles({-8, 0, 0});
    o.camera = cam->addComponent<Camera>();
    o.camera->fieldOfView = 80;
    return o;
}

// The top's height on screen, as a fraction from the top edge.
float screenHeight(const Opening& o) {
    return 1 - o.camera->worldToViewportPoint(o.top->transform().position()).y;
}
} // namespace

TEST(OpeningFraming, HoldsTheTopStillOnScreenThroughTheHandoverAndGivesTheRigBack) {
    Opening o = makeOpening();
    Engine::runFrames(1, frame);
    Vec3 offset = o.rig->transform().position() - o.top->transform().position();
    float largestStep = 0, largestStepAtHandover = 0;
    bool sawHandover = false;
    while (!o.framing->done() && Time::time < 30) {
        const bool flying = o.flyIn->enabled();
        Engine::runFrames(1, frame);
        // Once the fly-in has turned round behind the top, the rig keeps close
        // to where it was relative to the top from one frame to the next.
        const Vec3 now = o.rig->transform().position() - o.top->transform().position();
        const float step = math::length(now - offset);
        offset = now;
        if (Time::time > 3) largestStep = std::max(largestStep, step);
        if (flying != o.flyIn->enabled() || (Time::time > 6 && Time::time < 6.2f)) {
            sawHandover = true;
            largestStepAtHandover = std::max(largestStepAtHandover, step);
        }
        if (o.follow->distance < o.framing->settledDistance) {
            ASSERT_NEAR(screenHeight(o), o.framing->screenPoint.y, 0.005f) << "at " << Time::time << " s";
        }
    }
    ASSERT_TRUE(o.framing->done());
    EXPECT_TRUE(sawHandover);
    EXPECT_LT(largestStepAtHandover, 0.1f);
    EXPECT_LT(largestStep, 0.3f);
    // Given back: the follow camera's own pitch, and nothing turns the rig any
    // more.
    EXPECT_NEAR(math::angle(o.rig->transform().rotation(), math::euler(15, 0, 0)), 0, 0.01f);
    Engine::runFrames(30, frame);
    EXPECT_NEAR(math::angle(o.rig->transform().rotation(), math::euler(15, 0, 0)), 0, 0.01f);
}

TEST(OpeningFraming, LetsGoWhereTheRigIsWhenTheFollowCameraStops) {
    Opening o = makeOpening();
    Engine::runGameSeconds(8, frame);
    ASSERT_TRUE(o.follow->enabled());
    ASSERT_FALSE(o.framing->done());
    o.follow->setEnabled(false); // as at the end of a run
    const Quat turned = o.rig->transform().rotation();
    Engine::runFrames(1, frame);
    EXPECT_TRUE(o.framing->done());
    Engine::runFrames(30, frame);
    EXPECT_NEAR(math::angle(o.rig->transform().rotation(), turned), 0, 0.01f);
}
