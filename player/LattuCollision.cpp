/*
 * Watches the top for a fatal contact, a fall below the world and a completed level. Contacts only
 * raise the static flag, while the fall ends the run from here; two latches make the fall and the
 * win effect happen once each.
 */
#include "player/LattuCollision.h"

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "player/MovementController.h"
#include "roster/GameStatistics.h"

namespace spin {

void LattuCollision::start() {
    isLattuHit = false;
    if (winEffect) winEffect->gameObject().setActive(false);
}

void LattuCollision::update() {
    MovementController* mc = MovementController::instance.get();
    if (transform().position().y < MovementController::worldFloor && !playerFalseFlag) {
        playerFalseFlag = true;
        MovementController* own = gameObject().getComponent<MovementController>();
        if (own) own->setEnabled(false);
        gameObject().setActive(false);
        GameManager* gm = GameManager::instance.get();
        const bool complete = mc && mc->isLevelComplete;
        // A fall after the level is complete still switches the top off, but must not turn the win
        // into a loss; a run already over is not ended twice.
        if (gm && !complete && !gm->gameOverFlag) gm->GameOver();
        return;
    }
    if (mc && mc->isLevelComplete && !winEffectFlag) {
        winEffectFlag = true;
        LevelCompleteWinEffect();
    }
}

void LattuCollision::LevelCompleteWinEffect() {
    if (!winEffect || !mainCamera) return;
    // The offset is in world axes and does not turn with the camera: a camera at (0, 5, 0) puts
    // the effect at (0, 1.5, 4).
    winEffect->setPosition(mainCamera->position() + Vec3(0, -3.5f, 4));
    winEffect->setRotation(mainCamera->rotation());
    winEffect->gameObject().setActive(true);
}

void LattuCollision::onCollisionEnter(const Collision& c) {
    // An already raised flag skips the count, so one hit adds one obstacle to the statistics.
    if (!c.gameObject || !c.gameObject->compareTag("dead") || isLattuHit) return;
    GameStatistics::Hit_Obstacles_X_Times += 1;
    isLattuHit = true;
}

void LattuCollision::onCollisionStay(const Collision& c) {
    if (c.gameObject && c.gameObject->compareTag("dead")) isLattuHit = true;
}

} // namespace spin
