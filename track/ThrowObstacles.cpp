/*
 * Start stores a function that builds a glowing ball, and update copies it at this object's
 * position on a pointer press. The copy is tagged, pushed and scheduled for removal in the same
 * frame.
 */
#include "track/ThrowObstacles.h"
#include "replay/RunInput.h"

#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace spin {

void ThrowObstacles::start() {
    ObstacleTemplate = [] {
        GameObject* ball = GameObject::create("Sphere");
        ball->addComponent<SphereCollider>()->setRadius(0.5f);
        auto mat = std::make_shared<Material>(Color(0.2f, 0.05f, 0.08f, 1), "Ball");
        mat->glowColor = Color(1.0f, 0.15f, 0.2f, 0.6f);
        ball->addComponent<MeshRenderer>(Meshes::sphere(0.5f, 16, 10), mat);
        return ball;
    };
}

void ThrowObstacles::update() {
    if (!RunInput::pointerDown() || !ObstacleTemplate) return;
    GameObject* ball = instantiate(ObstacleTemplate, transform().position(), math::identity());
    if (!ball) return;
    ball->tag = "dead";
    // An impulse is divided by mass, so a body of mass 1 gains 500 units per second towards -z and
    // 5 upwards.
    ball->addComponent<Rigidbody>()->addForce(Vec3(0, 5, -500), ForceMode::Impulse);
    destroy(ball, ballLifetime);
}

} // namespace spin
