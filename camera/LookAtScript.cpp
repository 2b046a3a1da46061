/*
 * Once the run has started, turns the object to the main camera each frame, after easing its scale
 * toward laneScale() while the player is grounded. In the air the scale holds, and without a
 * camera the turn is skipped.
 */
#include "camera/LookAtScript.h"

#include "core/GlobalValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "player/MovementController.h"

namespace spin {

Vec3 LookAtScript::laneScale(float x, float z) {
    // The bounds are strict: x = 5 gives 12 by 12, while exactly 4 falls through to the last
    // scale.
    if ((x > -8.5f && x < -4) || (x > 4 && x < 8.5f)) return {12, 12, z};
    if (x < -8.6f || x > 8.6f) return {14.5f, 14, z};
    // Also the narrow bands between 8.5 and 8.6, kept as they are on purpose.
    return {8.7f, 9.5f, z};
}

void LookAtScript::start() {
    if (GameObject* c = GameObject::findWithTag("MainCamera")) mainCamera = &c->transform();
}

void LookAtScript::update() {
    const bool started = GlobalValues::gameStarted;
    MovementController* mc = MovementController::instance.get();
    if (turnScaling && started && mc && mc->isGrounded && gameObject().activeInHierarchy() && Player) {
        const Vec3 s = transform().localScale();
        const Vec3 wanted = laneScale(Player->position().x, s.z);
        transform().setLocalScale(math::lerp(s, wanted, Time::deltaTime * 5));
    }
    if (started && mainCamera) transform().lookAt(*mainCamera);
}

} // namespace spin
