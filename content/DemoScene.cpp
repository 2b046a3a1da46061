/*
 * Builds a small fixed scene in one call: a tilted camera with bloom, one light, and a road with a
 * box, a glowing brick and a ring.
 */
#include "content/DemoScene.h"

#include "content/MeshObjects.h"
#include "platform/core/GameObject.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace spin::demo {

void buildScene() {
    using namespace content;
    GameObject* camObj = GameObject::create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().setPosition({0, 4, -8});
    // Pitched down 18 degrees from height 4, the middle of the view meets the ground 4 / tan 18,
    // about 12.3, ahead: near z = 4.3, between the brick and the ring.
    camObj->transform().setEulerAngles({18, 0, 0});
    auto* cam = camObj->addComponent<Camera>();
    cam->fieldOfView = 60;
    camObj->addComponent<Bloom>();

    GameObject* sun = GameObject::create("Sun");
    sun->transform().setEulerAngles({50, -30, 0});
    sun->addComponent<Light>();

    // Sunk by half its 0.5 thickness, so the surface lies at y = 0; along z it runs from -10 to
    // 190.
    meshObject("Road", Meshes::box({6, 0.5f, 200}), solid(Color(0.3f, 0.32f, 0.38f)), nullptr, {0, -0.25f, 90});
    meshObject("Red box", Meshes::box(), solid(Color::red()), nullptr, {0, 0.5f, 0});
    auto brickMat = solid(Color(0.2f, 0.5f, 1.0f), "Brick");
    brickMat->glowColor = Color(0.2f, 0.7f, 1.0f, 1);
    meshObject("Brick", Meshes::box({1.5f, 0.4f, 0.8f}), brickMat, nullptr, {2, 0.2f, 4});
    GameObject* ring = meshObject("Ring", Meshes::torus(0.7f, 0.12f), solid(Color(1.0f, 0.8f, 0.1f)), nullptr, {-2, 1.2f, 5});
    ring->transform().setEulerAngles({90, 0, 0});
}

} // namespace spin::demo
