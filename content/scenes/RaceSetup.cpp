/*
 * Finishes a level whose pieces are already placed: buildRace gathers the opponents, creates one
 * "Race" object under the group and wires the scene-wide components on it through their public
 * fields. The helpers supply what two of those components drive: one material shared by the lane
 * marks, and a switched-off particle effect for each multiplier from 2 to 7. Opponents and road
 * pieces must exist before the call, since each search runs once.
 */
#include "content/scenes/RaceSetup.h"

#include <algorithm>

#include "content/interface/FaceArt.h"
#include "opponents/CheckPositionManager.h"
#include "opponents/MissedOppDashEffect.h"
#include "opponents/OppFacialExprScript.h"
#include "opponents/OpponentMovement.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "player/MatColorChangeScript.h"
#include "player/MultiplierEffectsController.h"

namespace spin {
namespace {

// The lane marks of every road piece share one glowing material, so that a
// jump pad flashes them all.
MaterialHandle shareLaneGlow(Transform& pieces) {
    auto lane = std::make_shared<Material>(Color(0.55f, 0.95f, 1.0f, 1), "RoadGlow");
    lane->glowColor = MatColorChangeScript::restColor();
    lane->glowColor.a = 0.5f;
    pieces.gameObject().visit(true, [&](GameObject& g) {
        if (g.name == "LaneL" || g.name == "LaneR")
            if (auto* r = g.getComponent<MeshRenderer>()) r->setSharedMaterial(lane);
        return true;
    });
    return lane;
}

// Under the camera's rig, a little ahead of and below the camera.
GameObject* multiplierEffect(int multiplier, Transform* rig) {
    GameObject* g = GameObject::create("MultiplierEffect" + std::to_string(multiplier), rig);
    g->transform().setLocalPosition(Vec3(0, 3, 8));
    auto* ps = g->addComponent<ParticleSystem>();
    ps->rateOverTime = 10.0f * static_cast<float>(multiplier);
    ps->startSpeed = {2, 5};
    ps->startSize = {0.08f, 0.2f};
    ps->startLifetime = {0.3f, 0.6f};
    // Maps multipliers 2 to 7 onto 0 to 1 and shifts the colour from cyan to orange: 2 gives (0.4,
    // 1, 1), 7 gives (1, 0.5, 0.2). The 5 is the width of that range, so it has to change with the
    // loop bounds in buildRace.
    const float warm = static_cast<float>(multiplier - 2) / 5.0f;
    ps->startColor = Color(0.4f + 0.6f * warm, 1.0f - 0.5f * warm, 1.0f - 0.8f * warm, 1);
    ps->colorAtEnd = Color(1, 1, 1, 0);
    ps->blend = BlendMode::Additive;
    ps->glow = 0.6f;
    // The highest rate is 70 a second with lifetimes up to 0.6 s, about 42 particles alive at
    // once, so this cap leaves room.
    ps->maxParticles = 120;
    g->setActive(false);
    return g;
}

} // namespace

void buildRace(Transform& levelPieces, Transform* sceneCamera) {
    std::vector<OpponentMovement*> found = levelPieces.gameObject().getComponentsInChildren<OpponentMovement>(true);
    std::stable_sort(found.begin(), found.end(), [](OpponentMovement* a, OpponentMovement* b) {
        return a->transform().position().z < b->transform().position().z;
    });

    GameObject* race = GameObject::create("Race", &levelPieces);
    race->addComponent<MissedOppDashEffect>();
    auto* faces = race->addComponent<OppFacialExprScript>();
    faces->oppFacialMats = faceart::opponentPool().materials;
    faces->oppFacialUIs = faceart::opponentPool().sprites;
    faces->worriedExprMat = faceart::material(faceart::Expression::Worried, Color(0.99f, 0.82f, 0.62f, 1));
    auto* positions = race->addComponent<CheckPositionManager>();
    for (OpponentMovement* m : found) positions->opponents.emplace_back(&m->transform());

    auto* glow = race->addComponent<MatColorChangeScript>();
    glow->fromMat = shareLaneGlow(levelPieces);
    glow->toMat = glow->fromMat;

    Transform* rig = sceneCamera ? sceneCamera->parent() : nullptr;
    // Without a camera or a rig above it, only the multiplier effects are left out; everything
    // else has been added by now.
    if (!rig) return;
    auto* effects = race->addComponent<MultiplierEffectsController>();
    // Index 0 holds the effect for multiplier 2 and index 5 the one for 7, so a lookup by
    // multiplier subtracts 2.
    for (int m = 2; m <= 7; ++m) effects->effects.emplace_back(multiplierEffect(m, rig));
}

} // namespace spin
