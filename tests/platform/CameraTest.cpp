// Camera projection: where world points land on screen and back.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"

namespace spin {
namespace {

Camera* makeCamera(Vec3 position, Vec3 euler) {
    GameObject* g = GameObject::create("Camera");
    g->transform().setPosition(position);
    g->transform().setEulerAngles(euler);
    return g->addComponent<Camera>();
}

TEST(CameraProjection, PointsAheadLandWhereTheViewSaysTheyShould) {
    Screen::setSize(200, 100);
    Camera* cam = makeCamera({0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 90;
    // Straight ahead is the centre; x right and y up stay right and up on screen.
    Vec3 centre = cam->worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 100, 1e-3f);
    EXPECT_NEAR(centre.y, 50, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-3f);
    // With a 90 degree vertical view, a point as high as it is far is at the top edge.
    Vec3 top = cam->worldToScreenPoint({0, 10, 10});
    EXPECT_NEAR(top.y, 100, 1e-2f);
    Vec3 right = cam->worldToScreenPoint({10, 0, 10});
    EXPECT_NEAR(right.x, 100 + 50, 1e-2f) << "the screen is twice as wide as high";
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera";
}

TEST(CameraProjection, ScreenPointsTurnBackIntoTheWorldPointsTheyCameFrom) {
    Screen::setSize(540, 960);
    Camera* cam = makeCamera({1, 4, -8}, {18, 10, 0});
    const Vec3 points[] = {{0, 0, 0}, {2, 1, 5}, {-3, 0.5f, 12}};
    for (Vec3 p : points) {
        Vec3 s = cam->worldToScreenPoint(p);
        Vec3 back = cam->screenToWorldPoint(s);
        EXPECT_NEAR(glm::length(back - p), 0, 1e-3f);
        Ray r = cam->screenPointToRay(Vec2(s));
        EXPECT_NEAR(glm::length(glm::cross(r.direction, math::normalized(p - r.origin))), 0, 1e-4f);
    }
}

TEST(CameraProjection, MainCameraIsTheEnabledOneTaggedSo) {
    Camera* other = makeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = makeCamera({0, 0, 0}, {0, 0, 0});
    main->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), main);
    main->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}

} // namespace
} // namespace spin
