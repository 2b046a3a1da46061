/*
 * Decides each frame, from the state of the introduction, the fight and the run, which HUD parts
 * step aside for the boss and whether the mark under it shows. wanted() holds the conditions for
 * the mark, and lateUpdate() places it.
 */
#include "boss/BossInView.h"

#include "boss/BossFight.h"
#include "boss/MissedBossDashEffect.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "opponents/RankPalletsManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace spin {

void BossInView::lateUpdate() {
    // Runs first because the board line below reads the hiddenForIntro_ it updates.
    giveWayInIntro();
    if (RankPalletsManager* b = board.get()) b->giveWay = hiddenForIntro_ || (fightOn && fightOn->activeInHierarchy());
    RectTransform* m = mark.get();
    if (!m) return;
    float height = 0;
    const bool on = wanted(height);
    if (m->gameObject().activeSelf() != on) m->gameObject().setActive(on);
    if (!on) return;
    const Camera* cam = Camera::main();
    // wanted() has already returned true here, so the camera, canvas and boss are known to exist.
    const Vec3 base = cam->worldToScreenPoint(boss->position());
    m->setAnchoredPosition(canvas->screenToCanvas(Vec2(base)) - Vec2(0, gap));
}

void BossInView::giveWayInIntro() {
    const bool over = GameManager::instance && GameManager::instance->gameOverFlag;
    const bool intro = introVolume && !introVolume->activeSelf() && GlobalValues::gameStarted && !over &&
                       !(fightOn && fightOn->activeInHierarchy()) && !MissedBossDashEffect::missGameOverFlag;
    // The HUD parts are touched only when the state changes, so their active state is left alone
    // in between.
    if (intro == hiddenForIntro_) return;
    hiddenForIntro_ = intro;
    for (const Ref<GameObject>& g : introGiveWay)
        if (g) g->setActive(!intro);
}

bool BossInView::wanted(float& height) const {
    const Transform* b = boss.get();
    const Camera* cam = Camera::main();
    const Canvas* c = canvas.get();
    if (!b || !cam || !c || !b->gameObject().activeInHierarchy() || !GlobalValues::gameStarted) return false;
    if (!fightOn || !fightOn->activeInHierarchy()) return false;
    // The count still hides the mark after BossFight lowers bossDiedFlag at the level's
    // completion.
    if (BossFight::bossDiedFlag || (BossFight::instance && BossFight::instance->count_Die <= 0)) return false;
    if (MissedBossDashEffect::missGameOverFlag) return false;
    const Vec3 base = cam->worldToScreenPoint(b->position());
    const Vec3 tip = cam->worldToScreenPoint(b->position() + Vec3(0, bossHeight, 0));
    if (base.z <= 0 || tip.z <= 0) return false;
    const float scale = c->scaleFactor();
    // Dividing by the canvas scale makes the limit independent of resolution: 120 pixels at scale
    // 2 are 60 units, below 90, so the mark shows; 240 pixels give 120 and hide it.
    height = scale > 0 ? (tip.y - base.y) / scale : 0;
    return height < nearHeight;
}

} // namespace spin
