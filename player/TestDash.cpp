/*
 * Works in two phases split by finishFlag: a blend towards a target read once at start, then an
 * impulse on the player's body in each frame. The frame that reaches 2 s does both.
 */
#include "player/TestDash.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace spin {

void TestDash::start() {
    if (player) target_ = player->position();
}

void TestDash::update() {
    if (!finishFlag) {
        elapsed_ += Time::deltaTime;
        // Covers a share of what is left, so it slows as it nears: 0.028 at 0.02 s a frame.
        transform().setPosition(math::lerp(transform().position(), target_, Time::deltaTime * 1.4f));
        transform().setEulerAngles(Vec3(0, 0, -30));
        if (elapsed_ < 2) return;
        finishFlag = true;
        if (player)
            for (Transform* c : player->children())
                if (c->gameObject().name == "pCylinder6" && !c->gameObject().getComponent<Rigidbody>())
                    c->gameObject().addComponent<Rigidbody>();
    }
    if (!player) return;
    if (auto* body = player->gameObject().getComponent<Rigidbody>()) body->addForce(Vec3(5, 1, 5), ForceMode::Impulse);
}

} // namespace spin
