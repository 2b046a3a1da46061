/*
 * Watches for the top getting past the boss, then plays the lost run as a chain of routines.
 * missBoss() stops the top and starts cameraSwing(), which awaits charge(); that in turn starts
 * reverseSwing() and ends the run through GameManager. The routines steer update() through
 * playerNearFlag and playerForceFlag, and update() does the flinging. missedFlag and
 * missGameOverFlag keep isMissed() false once the sequence has begun.
 */
#include "boss/MissedBossDashEffect.h"

#include <string>

#include "boss/BossFight.h"
#include "boss/BossMovement.h"
#include "camera/CamController.h"
#include "camera/CustomSmoothFollow.h"
#include "camera/TempFollowScript.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "player/LattuCollision.h"
#include "player/MovementController.h"

namespace spin {

void MissedBossDashEffect::awake() {
    instance = this;
    // The flag is static and outlives the component, so it has to be lowered for each new boss.
    missGameOverFlag = false;
}

void MissedBossDashEffect::start() {
    missedFlag = false;
    if (auto* top = GameObject::findObjectOfType<LattuCollision>()) Player = &top->transform();
    // The rig is the main camera's parent (a notification camera also exists).
    if (GameObject* camera = GameObject::findWithTag("MainCamera"))
        cam = camera->transform().parent() ? camera->transform().parent() : &camera->transform();
}

Rigidbody* MissedBossDashEffect::playerBody() const {
    return Player ? Player->gameObject().getComponent<Rigidbody>() : nullptr;
}

bool MissedBossDashEffect::isMissed() const {
    if (!Player || missedFlag || playerForceFlag || missGameOverFlag || !GlobalValues::gameStarted) return false;
    const GameManager* gm = GameManager::instance.get();
    // A won run (the boss beaten, its fly-off under way) cannot be lost to a miss.
    if (gm && (gm->gameOverFlag || gm->levelCompleteFlag)) return false;
    if (BossFight::instance && BossFight::instance->count_Die < 1) return false;
    const MovementController* mc = MovementController::instance.get();
    // A top in the air is not judged; the distance counts again once it is grounded.
    if (!mc || !mc->isGrounded) return false;
    // With the boss at z 10, a top at 12.6 gives -2.6 and is a miss, while one at exactly 12.5 is
    // not.
    return transform().position().z - Player->position().z < -missDistance;
}

void MissedBossDashEffect::update() {
    if (isMissed()) missBoss();
    // Nothing here lowers playerForceFlag, so the impulse repeats each frame. At x exactly 0
    // playerX keeps its last value, initially 0, which pushes straight ahead.
    if (playerForceFlag && Player) {
        const float x = Player->position().x;
        if (x < 0) playerX = -100;
        if (x > 0) playerX = 100;
        if (Rigidbody* body = playerBody()) body->addForce(Vec3(playerX, 0, 500), ForceMode::Impulse);
    }
    // playerNearFlag goes up only in charge(), so the boss being level with the top earlier in the
    // run cannot start the fling.
    if (Player && transform().position().z > Player->position().z - 0.5f && playerNearFlag) playerForceFlag = true;
}

void MissedBossDashEffect::missBoss() {
    missedFlag = true;
    missGameOverFlag = true;
    if (Time::timeScale < 1) Time::timeScale = 1;
    Log::info("Missed");

    // charge() writes the boss's position itself, so its usual mover is switched off before the
    // boss is set back 10 units for a run-up.
    if (auto* mov = gameObject().getComponent<BossMovement>()) mov->setEnabled(false);
    transform().setPosition(transform().position() - Vec3(0, 0, 10));

    const Vec3 p = Player ? Player->position() : Vec3(0);
    GameObject* pivot = GameObject::create("CameraParent");
    CamParent = pivot;
    if (cam) {
        // The rig is parented and placed before the pivot moves, so the pivot's later moves carry
        // it along. For a top at z 100 the pivot ends at z 75.
        cam->setParent(&pivot->transform(), true);
        const Vec3 r = cam->position();
        cam->setPosition(Vec3(r.x, r.y, -45));
        if (p.y >= 10) {
            cam->setPosition(Vec3(r.x, 8, -45));
            pivot->transform().setPosition(Vec3(p.x, 0, p.z));
        } else {
            pivot->transform().setPosition(p);
        }
    } else {
        pivot->transform().setPosition(p.y >= 10 ? Vec3(p.x, 0, p.z) : p);
    }
    pivot->transform().setPosition(pivot->transform().position() - Vec3(0, 0, 25));

    if (MovementController::instance) MovementController::instance->setEnabled(false);
    if (cam) {
        if (auto* follow = cam->gameObject().getComponent<CustomSmoothFollow>()) follow->setEnabled(false);
        if (auto* ctl = cam->gameObject().getComponent<CamController>()) ctl->setEnabled(false);
        // The rotating opening's simpler follow sits on the same rig: it would
        // pull the rig back off the pivot.
        if (auto* simple = cam->gameObject().getComponent<TempFollowScript>()) simple->setEnabled(false);
    }

    if (Rigidbody* body = playerBody()) {
        // Saved before the stop below, because charge() gives this velocity back at the hit.
        tempPlayerVelocity = body->velocity();
        body->setVelocity(Vec3(0));
    }
    // Stopping short of 180 degrees gives the turn a definite shorter way round, chosen by the
    // top's side; x 0 takes +175.
    toRotationTemp = p.x > 0 ? math::euler(0, -175, 0) : math::euler(0, 175, 0);
    startRoutine(cameraSwing());
    playerAddRgFlag = true;
    SoundManager::PlayEffect("MissOpp" + std::to_string(Random::range(1, 5)));
}

Routine MissedBossDashEffect::cameraSwing() {
    const float s = Time::time;
    while (Time::time < s + 1.3f) {
        if (CamParent) {
            Transform& t = CamParent->transform();
            // Each frame covers a share of the turn still left: at 60 frames a second that is 5%,
            // leaving about 2% after 1.3 s.
            t.setRotation(math::lerp(t.rotation(), toRotationTemp, Time::deltaTime * 3.0f));
        }
        co_await nextFrame();
    }
    co_await waitSeconds(0.1f);
    co_await charge();
}

Routine MissedBossDashEffect::charge() {
    const float s = Time::time;
    const Vec3 target = Player ? Player->position() : transform().position();
    const float px = Player ? Player->position().x : 0.0f;
    if (px < 0) transform().setRotation(math::euler(30, 0, 20));
    if (px > 0) transform().setRotation(math::euler(30, 0, -20));
    // The hit below follows whether the boss arrives or the 0.4 s run out. At 60 frames a second a
    // gap of 12.6 shrinks by about 13% a step and drops under 0.5 on the 23rd.
    while (Time::time < s + 0.4f) {
        playerNearFlag = true;
        transform().setPosition(math::lerp(transform().position(), target, Time::deltaTime * 8.0f));
        if (Player && transform().position().z > Player->position().z - 0.5f) break;
        co_await nextFrame();
    }
    // Started, not awaited, so the camera turns back while the top is being flung.
    startRoutine(reverseSwing());
    if (Rigidbody* body = playerBody()) {
        body->setVelocity(tempPlayerVelocity);
        body->setConstraints(FreezeNone);
    }
    playerForceFlag = true;
    transform().setRotation(math::identity());
    GameManager* gm = GameManager::instance.get();
    // The run may have ended some other way during the swing and charge, so GameOver() is not
    // called a second time.
    if (gm && !gm->gameOverFlag) gm->GameOver();
}

Routine MissedBossDashEffect::reverseSwing() {
    if (!CamParent) co_return;
    Transform& t = CamParent->transform();
    t.setPosition(Vec3(t.position().x, 10, transform().position().z + 17));
    const Quat goal = math::euler(20, 0, 0);
    const float s = Time::time;
    while (Time::time < s + 0.5f) {
        // t refers into the pivot, which may be destroyed between frames, so CamParent is tested
        // again before t is used.
        if (!CamParent) co_return;
        t.setRotation(math::lerp(t.rotation(), goal, Time::deltaTime * 8.0f));
        co_await nextFrame();
    }
    co_await waitSeconds(0.1f);
}

void MissedBossDashEffect::onDestroy() {
    if (instance.get() == this) instance.reset();
}

} // namespace spin
