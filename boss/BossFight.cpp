/*
 * Takes the player's hits on the boss and carries the fight from contact to completed level. A
 * trigger entry goes through hit(), which counts down count_Die, grants points and starts timed
 * routines that refresh the score text, end the burst and, after the last hit, complete the level.
 * BossHitEffect reads the direction flags raised here to move the boss. While bossDiedFlag is up,
 * update() pushes the body away instead of holding it inside the track band.
 */
#include "boss/BossFight.h"

#include <string>

#include "boss/BossMovement.h"
#include "boss/MissedBossDashEffect.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/Saturating.h"
#include "core/ScoreManager.h"
#include "core/SoundManager.h"
#include "opponents/PlayerFacialExpressions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextMesh.h"
#include "player/MovementController.h"
#include "ui/UIManager.h"

namespace spin {
namespace {
bool missed() {
    return MissedBossDashEffect::instance && MissedBossDashEffect::instance->missedFlag;
}
} // namespace

void BossFight::awake() {
    instance = this;
}

void BossFight::start() {
    bossDiedFlag = false;
    count_Die = bossDieHits;
    if (damageSlider) damageSlider->setActive(false);
    if (damageSliderImg) damageSliderImg->setFillAmount(1);
    if (finishSign) finishSign->gameObject().setActive(false);
    if (GameObject* p = GameObject::findWithTag("Player")) player = &p->transform();
}

float BossFight::rootX() const {
    const Transform* root = transform().parent();
    return root ? root->position().x : transform().position().x;
}

void BossFight::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    hit(other.transform().position().x);
}

bool BossFight::hit(float playerX) {
    // playerHitFlag stays up until endBurst() lowers it 1.7 s later, so several entries during one
    // burst cost the boss a single hit. The count_Die test keeps a beaten boss from being hit
    // again, even after bossDiedFlag has been lowered.
    if (playerHitFlag || !gameObject().compareTag("Boss") || count_Die < 1 || missed()) return false;
    playerHitFlag = true;
    count_Die -= 1;

    const int loops = LevelManager::instance ? LevelManager::instance->loopCount : 0;
    // With a multiplier of 2 and a loopCount of 1 this gives 2 x 2 x 500 = 2000. Without a
    // LevelManager the loop factor is 1.
    const int points = Saturating::mul(Saturating::mul(bossHitMultiplier, Saturating::add(loops, 1)), 500);
    if (ScoreManager::instance) ScoreManager::instance->grantBossPoints(static_cast<float>(points));
    SoundManager::PlayEffect(Random::range(1, 3) == 1 ? "HitOpp1" : "HitOpp2");
    startRoutine(updateScoreLater());

    if (count_Die == 0) {
        bossDiedFlag = true;
        if (PlayerFacialExpressions* faces = PlayerFacialExpressions::instance.get())
            if (faces->playerPosText) faces->playerPosText->text = "1st";
        startRoutine(levelCompleteRoutine(completeSeconds));
    }
    // The casts keep the fraction: 2 of 3 hits left fills about 0.67, where integer division would
    // give 0. The guard keeps a zero bossDieHits out of the divisor.
    if (damageSliderImg && bossDieHits > 0)
        damageSliderImg->setFillAmount(static_cast<float>(count_Die) / static_cast<float>(bossDieHits));

    if (BossMovement* mov = BossMovement::instance.get()) {
        mov->isStartMovement = true;
        mov->speed = 4;
    }
    startRoutine(endBurst());

    const float x = rootX();
    // The boss is thrown away from the player: with the player at x 2 and the root at x 0, a left
    // flag goes up. Equal positions raise none. The first pair is for a hit the boss survives, the
    // second for the killing one.
    if (playerX > x && count_Die > 0) dirLeftFlag = true;
    if (playerX < x && count_Die > 0) dirRightFlag = true;
    if (playerX > x && bossDiedFlag) dirLeftFlag2 = true;
    if (playerX < x && bossDiedFlag) dirRightFlag2 = true;
    Log::info("BossHit " + std::to_string(count_Die));
    return true;
}

Routine BossFight::updateScoreLater() {
    co_await waitSeconds(completeSeconds);
    if (UIManager::instance) UIManager::instance->UpdateScoreText();
}

Routine BossFight::endBurst() {
    co_await waitSeconds(hitSeconds);
    if (BossMovement* mov = BossMovement::instance.get()) mov->isStartMovement = false;
    playerHitFlag = false;
}

Routine BossFight::levelCompleteRoutine(float t) {
    bossDiedFlag = true;
    co_await waitSeconds(t);
    // A run lost in the meantime (a hazard, a fall) stays lost.
    GameManager* gm = GameManager::instance.get();
    if (gm && (gm->gameOverFlag || gm->levelCompleteFlag)) {
        bossDiedFlag = false;
        co_return;
    }
    if (gm) gm->LevelComplete();
    MovementController* mc = MovementController::instance.get();
    if (mc) mc->setEnabled(false);
    if (finishSign && player) {
        finishSign->setPosition(player->position() + Vec3(0, 8, 30));
        finishSign->gameObject().setActive(true);
    }
    // Lowering the flag ends both the force in update() and the fly-off in BossHitEffect.
    bossDiedFlag = false;
    if (mc) mc->isLevelComplete = true;
}

void BossFight::update() {
    if (damageBarFlag) {
        damageBarFlag = false;
        if (damageSlider) damageSlider->setActive(true);
    }
    const Vec3 p = transform().position();
    if ((p.x > restrictedX || p.x < -restrictedX) && !bossDiedFlag)
        transform().setPosition(Vec3(math::clamp(p.x, -restrictedX, restrictedX), p.y, p.z));
    if (bossDiedFlag)
        if (auto* body = gameObject().getComponent<Rigidbody>()) body->addForce(Vec3(0, 30, 500), ForceMode::Impulse);
}

void BossFight::onDestroy() {
    // Another fight may already have stored itself here in its awake(), so only this object's own
    // entry is cleared.
    if (instance.get() == this) instance.reset();
}

} // namespace spin
