/*
 * Fits an existing player top with its race parts: faces, position text, energy bar, and the
 * collision and fuse components. PlayerFacialExpressions is added first and its references are
 * filled in as the objects are built. What is drawn hangs under the name plate and moves with it.
 * Nothing checks for earlier parts, so call it once per top.
 */
#include "content/prefabs/PlayerRaceParts.h"

#include "content/interface/FaceArt.h"
#include "content/prefabs/MeshObjects.h"
#include "opponents/OpponentCollision.h"
#include "opponents/PlayerFacialExpressions.h"
#include "opponents/PlayerFuseEffect.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextMesh.h"
#include "player/EnergyLevel.h"
#include "player/GaugeKeeper.h"

namespace spin {
namespace {

constexpr float barWidth = 2.0f;
constexpr float barHeight = 0.26f;

// Without lighting or fog the colour stays the same wherever the top is on the track.
MaterialHandle flat(Color c, const char* name) {
    auto m = std::make_shared<Material>(c, name);
    m->unlit = true;
    m->fog = false;
    return m;
}

GameObject* face(const char* name, Transform* parent, faceart::Expression e) {
    return content::meshObject(name, Meshes::quad(1.3f, 1.3f), faceart::material(e, faceart::playerSkin()), parent);
}

void buildEnergyBar(Transform* gauge, Transform& spinner) {
    GameObject* bar = GameObject::create("EnergyBar", gauge);
    bar->transform().setLocalPosition(Vec3(0.55f, 0, 0));
    // The extra 0.16 leaves a border of 0.08 on each side of the fill, and the z offset keeps the
    // two quads out of one plane.
    content::meshObject("Back", Meshes::quad(barWidth + 0.16f, barHeight + 0.16f),
                        flat(Color(0.12f, 0.08f, 0.22f, 1), "EnergyBack"), &bar->transform(), Vec3(0, 0, 0.02f));
    // The fill grows from the bar's left end: its pivot sits there.
    GameObject* pivot = GameObject::create("FillPivot", &bar->transform());
    pivot->transform().setLocalPosition(Vec3(-barWidth * 0.5f, 0, 0));
    auto fillMat = flat(Color(0.3f, 1.0f, 0.45f, 1), "EnergyFill");
    fillMat->glowColor = Color(0.3f, 1.0f, 0.45f, 0.5f);
    // Shifted by half its width, the fill has its left edge on the pivot. Scaling the pivot's x to
    // 0.5 makes it span -1 to 0 in the bar's space, where the full bar spans -1 to 1. This is why
    // EnergyLevel gets the pivot and not the fill.
    content::meshObject("Fill", Meshes::quad(barWidth, barHeight), fillMat, &pivot->transform(),
                        Vec3(barWidth * 0.5f, 0, 0));
    auto* energy = bar->addComponent<EnergyLevel>();
    energy->scalePointTimer = &pivot->transform();
    energy->LattuDeathEffectObj = &spinner;
}

} // namespace

void addPlayerRaceParts(GameObject& top, GameObject& namePlate, Transform& spinner) {
    Transform* plate = &namePlate.transform();
    auto* faces = top.addComponent<PlayerFacialExpressions>();
    faces->Player = &top.transform();
    // The name plate must already carry its TextMesh, as none is added here.
    faces->playerNameText = namePlate.getComponent<TextMesh>();

    GameObject* pos = GameObject::create("Position", plate);
    pos->transform().setLocalPosition(Vec3(0, -0.55f, 0));
    auto* posText = pos->addComponent<TextMesh>();
    posText->fontSize = 40;
    posText->characterSize = 0.1f;
    posText->color = Color(1.0f, 0.85f, 0.25f, 1);
    faces->playerPosText = posText;

    // The gauge over the name: the face on the left, the energy bar beside it.
    GameObject* gauge = GameObject::create("Gauge", plate);
    gauge->transform().setLocalPosition(Vec3(0, 0.95f, 0));
    // The faces reach left to -1.85 and the bar's back reaches right to 1.63, so 1.9 takes in
    // both.
    gauge->addComponent<GaugeKeeper>()->halfWidth = 1.9f;
    GameObject* holder = GameObject::create("Faces", &gauge->transform());
    holder->transform().setLocalPosition(Vec3(-1.2f, 0, 0));
    int i = 0;
    // Both lists grow in the same pass, so an index means the same expression in each. All the
    // faces, including the two added below, share the holder's origin and overlap if more than one
    // is shown.
    for (faceart::Expression e : faceart::playerDashFaces()) {
        const std::string name = "DashFace" + std::to_string(i++);
        faces->collisionLook_expressionObj.emplace_back(face(name.c_str(), &holder->transform(), e));
        faces->playerFacialUIs.push_back(faceart::sprite(e, faceart::playerSkin()));
    }
    faces->missedLook_expressionObj.emplace_back(face("MissFace", &holder->transform(), faceart::Expression::Sad));
    faces->playerDeadFacialExp = face("DeadFace", &holder->transform(), faceart::Expression::Dead);

    buildEnergyBar(&gauge->transform(), spinner);

    top.addComponent<OpponentCollision>();
    top.addComponent<PlayerFuseEffect>()->playerModel = &spinner.gameObject();
}

} // namespace spin
