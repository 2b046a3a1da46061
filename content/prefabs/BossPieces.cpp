/*
 * Builds a boss level in two stages. First the piece makers registered with the PieceCatalog turn
 * level-file fields into objects with no parent: the boss, its side and turn volumes, path points
 * and portals. Once those stand under one parent, buildBossFight searches that tree for the
 * BossFight, builds the screen and finish sign around it, and fills the pointers no maker could
 * set alone, such as the boss's path and each portal's boss. The stages find each other's objects
 * by component type, tag, object name and parent, so a change to one of these must be made on both
 * sides.
 */
#include "content/prefabs/BossPieces.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "boss/BossFight.h"
#include "boss/BossHitEffect.h"
#include "boss/BossInView.h"
#include "boss/BossLevelTextEffect.h"
#include "boss/BossMoveLeftRight.h"
#include "boss/BossMovement.h"
#include "boss/BossNaughtyAnim.h"
#include "boss/BossTrigger.h"
#include "boss/BossTurnMovement.h"
#include "boss/BossTurnTween.h"
#include "boss/MissedBossDashEffect.h"
#include "boss/TurnIfTriggered.h"
#include "boss/TurningIfTriggered.h"
#include "content/interface/FaceArt.h"
#include "content/interface/InterfaceKit.h"
#include "content/interface/LevelInterface.h"
#include "content/prefabs/MeshObjects.h"
#include "content/prefabs/TopMeshes.h"
#include "content/prefabs/TrackPieces.h"
#include "content/scenes/LevelFile.h"
#include "opponents/RankPalletsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "player/LattuFlickeringEffect.h"

namespace spin {
namespace {

// These sizes are shared: the body's scale, the places of rim, crown and face, the dash volume and
// the screen marker's height are all worked out from them, so a resized boss stays in proportion.
constexpr float bossHeight = 5.0f;
constexpr float bossWidth = 5.6f;
constexpr float volumeDepth = 6.0f;
// Centred on the road, a volume reaches 12 units past each edge, so a top at the very side still
// passes through it.
constexpr float volumeWidth = roadWidth + 24;
const Color bossSkin(0.75f, 0.95f, 0.55f, 1);

// Makes a box across the track, centred z units from its parent along the track. With depth 6, a
// volume at z = -150 covers -153 to -147. Its height of 12 around 6.5 spans 0.5 to 12.5, which
// keeps it clear of the ground. The fight's code knows a volume by its tag, and a null parent
// leaves the object for the caller to place.
GameObject* trackVolume(const char* name, const char* tag, Transform* parent, float z) {
    GameObject* g = GameObject::create(name, parent);
    g->tag = tag;
    g->transform().setLocalPosition(Vec3(0, 0, z));
    content::boxCollider(g, Vec3(volumeWidth, 12, volumeDepth), Vec3(0, 6.5f, 0), true);
    return g;
}

// The larger top, a gold crown on its handle and a face plate in front.
void buildBossBody(Transform* body, BossHitEffect& effect) {
    content::TopLook look{{0.25f, 0.1f, 0.35f, 1}, {1.0f, 0.25f, 0.3f, 1}, {0.95f, 0.8f, 0.3f, 1}};
    auto mat = std::make_shared<Material>(Color::white(), "BossBody");
    mat->specular = 0.7f;
    mat->shininess = 50;
    GameObject* top = content::meshObject("TopBody", content::topMesh(look), mat, body);
    // Only the top's own mesh is scaled. Rim, crown and face are its siblings under the body,
    // placed in unscaled units, so the scale does not stretch them.
    top->transform().setLocalScale(Vec3(bossWidth, bossHeight, bossWidth));
    auto rim = std::make_shared<Material>(look.rim, "BossRim");
    rim->glowColor = Color(1.0f, 0.25f, 0.3f, 1);
    content::meshObject("Rim", Meshes::torus(bossWidth * 0.5f, 0.14f, 40, 8), rim, body, Vec3(0, bossHeight * 0.5f, 0));

    auto gold = std::make_shared<Material>(Color(1.0f, 0.82f, 0.2f, 1), "BossCrown");
    gold->specular = 0.9f;
    gold->glowColor = Color(1.0f, 0.7f, 0.1f, 0.5f);
    GameObject* crown = GameObject::create("Crown", body);
    // The same vector places the crown and becomes the effect's reset position (5.9 units up for a
    // height of 5). Both must stay equal, or a reset would put the crown somewhere other than
    // where it was built.
    const Vec3 crownAt(0, bossHeight + 0.9f, 0);
    crown->transform().setLocalPosition(crownAt);
    content::meshObject("Band", Meshes::cylinder(1.1f, 0.6f, 24), gold, &crown->transform());
    // Five points stand 72 degrees apart on a circle of 0.85, inside the band's 1.1. Point 1, for
    // example, has an angle of about 1.257 and lands near x 0.26, z 0.81.
    for (int i = 0; i < 5; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 5.0f;
        content::meshObject("Point", Meshes::cone(0.3f, 0.9f, 12), gold, &crown->transform(),
                            Vec3(std::cos(a) * 0.85f, 0.7f, std::sin(a) * 0.85f));
    }
    effect.bossCrownObject = &crown->transform();
    effect.resetCrownPos = crownAt;

    // Negative z is the side the player comes from. With a width of 5.6 the plate stands at z =
    // -3.0, which is 0.2 in front of the body's widest part, so the top does not hide it.
    const Vec3 faceAt(0, bossHeight * 0.55f, -bossWidth * 0.5f - 0.2f);
    GameObject* face = content::meshObject("Face", Meshes::quad(2.4f, 2.4f),
                                           faceart::material(faceart::Expression::Proud, bossSkin), body, faceAt);
    effect.bossFacialObject = &face->transform();
    effect.resetFacialPos = faceAt;
    // The resting face is read back from the renderer, so going back to it after a hit restores
    // the very material the plate was built with.
    effect.restFaceMaterial = face->getComponent<MeshRenderer>()->sharedMaterial();
    effect.hitFaceMaterial = faceart::material(faceart::Expression::Surprised, bossSkin);
}

// Builds a portal's glowing ring and sparks. The torus lies flat by default, as the boss's rim
// uses it, so it is turned 90 degrees to stand upright, and its centre at 3.5 brings the lower
// edge down to the ground.
GameObject* buildPortalEffect(Transform* parent) {
    GameObject* g = GameObject::create("Portal", parent);
    auto ring = std::make_shared<Material>(Color(0.5f, 0.2f, 1.0f, 1), "Portal");
    ring->glowColor = Color(0.6f, 0.3f, 1.0f, 1);
    GameObject* torus = content::meshObject("Ring", Meshes::torus(3.2f, 0.35f, 40, 10), ring, &g->transform());
    torus->transform().setLocalEulerAngles(Vec3(90, 0, 0));
    torus->transform().setLocalPosition(Vec3(0, 3.5f, 0));
    auto* ps = g->addComponent<ParticleSystem>();
    ps->rateOverTime = 40;
    ps->shape = EmitShape::Sphere;
    ps->radius = 2.5f;
    ps->startSpeed = {0.5f, 2};
    ps->startSize = {0.2f, 0.5f};
    ps->startLifetime = {0.5f, 1.0f};
    ps->startColor = Color(0.7f, 0.4f, 1.0f, 1);
    ps->colorAtEnd = Color(1, 1, 1, 0);
    ps->blend = BlendMode::Additive;
    ps->glow = 0.7f;
    // At 40 particles a second living at most 1 second, about 40 are alive at once, so the cap of
    // 60 does not thin the stream.
    ps->maxParticles = 60;
    return g;
}

// Makes the sign without a parent or a place; buildBossFight hangs it under the level's pieces and
// gives it to the fight. The board's front face is at z = -0.2, so the text at -0.3 floats just in
// front of it towards the arriving player.
GameObject* buildFinishSign() {
    GameObject* sign = GameObject::create("FinishSign");
    auto board = std::make_shared<Material>(Color(0.1f, 0.1f, 0.12f, 1), "FinishBoard");
    content::meshObject("Board", Meshes::box(Vec3(16, 4, 0.4f)), board, &sign->transform());
    GameObject* label = GameObject::create("Label", &sign->transform());
    label->transform().setLocalPosition(Vec3(0, 0, -0.3f));
    auto* text = label->addComponent<TextMesh>();
    text->text = "FINISH";
    text->fontSize = 60;
    text->characterSize = 0.45f;
    text->color = Color(1.0f, 0.9f, 0.3f, 1);
    return sign;
}

// The damage bar, the two instruction texts and the boss's mark, on their
// own canvas; the texts and the bar stand in a column low on the screen (see
// bossHud), and the HUD's multiplier moves aside for the boss.
void buildBossScreen(BossFight& fight, Transform& bossRoot) {
    namespace c = uiart::colors;
    // Under the gameplay canvas (order 1), so that the result screens cover it.
    Canvas* canvas = Canvas::create("BossCanvas", 0);
    Transform* root = &canvas->transform();
    const Vec2 bottom{0.5f, 0.0f};
    RectTransform* bar = kit::place("DamageBar", root, bottom, {0, bossHud::barY}, {700, bossHud::barHeight});
    kit::picture(bar, nullptr, Color(0.12f, 0.08f, 0.16f, 0.85f));
    RectTransform* fillRect = kit::fill("Fill", &bar->transform(), 8);
    Image* fill = kit::picture(fillRect, nullptr, Color(1.0f, 0.25f, 0.3f, 1));
    // Filled lets the fight show damage by the image's fill amount, without resizing its
    // rectangle.
    fill->type = ImageType::Filled;
    kit::label(kit::fill("Label", &bar->transform()), "BOSS", {40, c::cream, TextAnchor::MiddleCenter, 4, c::ink});
    fight.damageSlider = &bar->gameObject();
    fight.damageSliderImg = fill;

    Text* first = kit::label("Instruction1", root, bottom, {0, bossHud::firstInstructionY},
                             {1000, bossHud::firstInstructionHeight}, "BEAT THE BOSS!",
                             {72, c::cream, TextAnchor::MiddleCenter, 5, c::ink});
    Text* second = kit::label("Instruction2", root, bottom, {0, bossHud::secondInstructionY},
                              {1000, bossHud::secondInstructionHeight}, "DASH INTO IT 3 TIMES",
                              {80, c::cream, TextAnchor::MiddleCenter, 5, c::ink});
    // The second line starts at half size, so its 80-point text first appears as if it were 40.
    second->transform().setLocalScale(Vec3(0.5f));
    auto* texts = canvas->gameObject().addComponent<BossLevelTextEffect>();
    texts->instructionText = {first, second};

    RectTransform* mark = kit::place("BossMark", root, {0.5f, 0.5f}, {0, 0}, {140, 100});
    // With the pivot in the middle of the top edge, the mark hangs below the point it is moved to,
    // and the arrow sits at that point with the label under it.
    mark->setPivot({0.5f, 1});
    RectTransform* arrow = kit::place("Arrow", &mark->transform(), {0.5f, 1}, {0, 0}, {46, 46});
    kit::picture(arrow, uiart::icon(uiart::Icon::Play, 64), c::lemon);
    arrow->transform().setLocalEulerAngles({0, 0, 90});
    kit::label("Label", &mark->transform(), {0.5f, 0}, {0, 0}, {140, 52}, "BOSS",
               {36, c::lemon, TextAnchor::MiddleCenter, 4, c::ink});
    mark->gameObject().setActive(false);
    // The component sits on the canvas and not on the mark, which starts switched off, so that it
    // can run while the mark is hidden.
    auto* marker = canvas->gameObject().addComponent<BossInView>();
    marker->boss = &bossRoot;
    marker->mark = mark;
    marker->canvas = canvas;
    marker->fightOn = &bar->gameObject();
    marker->board = GameObject::findObjectOfType<RankPalletsManager>(true);
    // The volume is looked up by the name buildBossTop gives it. A boss with camDistance 0 has
    // none, and introVolume then keeps its default.
    if (Transform* volume = bossRoot.find("CamVolume")) marker->introVolume = &volume->gameObject();
    marker->bossHeight = bossHeight + 2.2f;
}

} // namespace

// Assembles the boss from its settings, with no parent. The trigger volumes hang on the root, so
// their distances are measured from the boss. BossFight must stay on a direct child of the root,
// because buildBossFight takes its parent to be the boss.
GameObject* buildBossTop(const BossSettings& s) {
    GameObject* root = GameObject::create("Boss");
    root->tag = "LattuBoss";
    Transform* rt = &root->transform();
    // Kinematic, so that its dash volume meets the static portal volumes.
    auto* body = root->addComponent<Rigidbody>();
    body->setIsKinematic(true);
    body->setUseGravity(false);
    auto* mov = root->addComponent<BossMovement>();
    mov->speedMultiplier = s.speedMultiplier;
    auto* effect = root->addComponent<BossHitEffect>();
    root->addComponent<MissedBossDashEffect>();

    GameObject* start = trackVolume("StartVolume", "StartMovement", rt, -s.startDistance);
    auto* trigger = start->addComponent<BossTrigger>();
    trigger->bossMovScript = mov;
    trigger->offTime = s.offTime;
    if (s.camDistance > 0) trackVolume("CamVolume", "CamTransition", rt, -s.camDistance);

    // Tilt and Body are separate levels: the weave and the turn get Tilt, while the hit and
    // flicker effects work on Body, so neither overwrites the other's transform. The dash volume
    // is outside both and does not lean with the picture.
    GameObject* tilt = GameObject::create("Tilt", rt);
    GameObject* bodyObj = GameObject::create("Body", &tilt->transform());
    buildBossBody(&bodyObj->transform(), *effect);
    effect->boss = &bodyObj->transform();
    bodyObj->addComponent<LattuFlickeringEffect>()->isBoss = true;

    GameObject* dash = GameObject::create("DashVolume", rt);
    dash->tag = "Boss";
    // The box is 6.6 wide, half a unit more than the body on each side, and spans heights 0.5 to
    // 5.5.
    content::boxCollider(dash, Vec3(bossWidth + 1.0f, bossHeight, volumeDepth), Vec3(0, bossHeight * 0.5f + 0.5f, 0),
                         true);
    auto* fight = dash->addComponent<BossFight>();
    fight->bossHitMultiplier = s.bossHitMultiplier;
    fight->bossMovScript = mov;

    // At most one extra movement is added. "straight" matches no branch and leaves BossMovement
    // alone; so would an unknown name, which is why the "boss" maker checks it first.
    if (s.movement == "weave") {
        auto* weave = root->addComponent<BossMoveLeftRight>();
        weave->bossChild = &tilt->transform();
        weave->speedMultiplier = s.speedMultiplier;
    } else if (s.movement == "turn") {
        auto* turn = root->addComponent<BossTurnMovement>();
        turn->bossObject = rt;
        turn->bossChildObj = &tilt->transform();
        turn->GoLeft = s.turnLeft;
        turn->GoRight = !s.turnLeft;
        turn->EndTimeXPos = s.turnTime;
        turn->moveSpeed = s.turnMoveSpeed;
    } else if (s.movement == "path") {
        auto* path = root->addComponent<BossTurnTween>();
        path->time = s.pathTime;
        path->delay = s.pathDelay;
        path->easeType = Ease::InOutSine;
    }
    return root;
}

// Call this once per level, after all pieces are placed: every call makes another canvas and sign
// and appends the path points again. Inactive objects are searched too, and only the first
// BossFight found is wired.
bool buildBossFight(Transform& levelPieces) {
    GameObject& pieces = levelPieces.gameObject();
    BossFight* fight = pieces.getComponentInChildren<BossFight>(true);
    if (!fight || !fight->transform().parent()) return false;
    Transform* root = fight->transform().parent();
    buildBossScreen(*fight, *root);
    GameObject* sign = buildFinishSign();
    sign->transform().setParent(&levelPieces, false);
    fight->finishSign = &sign->transform();

    // The path runs through its points in the order they lie along the track.
    if (auto* path = root->gameObject().getComponent<BossTurnTween>()) {
        std::vector<Transform*> points;
        pieces.visit(true, [&](GameObject& g) {
            if (g.compareTag("BossPathPoint")) points.push_back(&g.transform());
            return true;
        });
        // Sorting by world z makes the order in the level file irrelevant: points at 300, 120 and
        // 210 are run as 120, 210, 300. Points with equal z keep the order in which they were
        // visited.
        std::stable_sort(points.begin(), points.end(),
                         [](Transform* a, Transform* b) { return a->position().z < b->position().z; });
        for (Transform* p : points) path->path.emplace_back(p);
        if (points.empty()) Log::warning("boss: a path movement without bossPathPoint pieces");
    }
    // Every portal gets the same boss, with the face and its rest position taken from the hit
    // effect, so both effects put the face back in the same place.
    for (BossNaughtyAnim* portal : pieces.getComponentsInChildren<BossNaughtyAnim>(true)) {
        portal->boss = root;
        if (auto* hit = root->gameObject().getComponent<BossHitEffect>()) {
            portal->facialObj = hit->bossFacialObject;
            portal->resetFacialPos = hit->resetFacialPos;
        }
    }
    return true;
}

// The makers run later, when a level file names their kind. The defaults given here for "boss"
// repeat those in BossSettings, and since its maker sets every field, these are the ones a level
// gets; keep the two in step.
void registerBossPieces() {
    using J = nlohmann::json;
    auto number = [](const char* n, double min, double max, double def) {
        return FieldRule{n, FieldType::Number, false, min, max, J(def)};
    };
    auto flag = [](const char* n) { return FieldRule{n, FieldType::Boolean, false, 0, 0, J(false)}; };
    PieceCatalog::add(
        {"boss",
         {FieldRule{"movement", FieldType::Text, false, 0, 0, J("straight")}, number("speedMultiplier", 0, 4, 0.5),
          number("offTime", 0, 60, 6), FieldRule{"bossHitMultiplier", FieldType::Integer, false, 0, 100, J(1)},
          number("startDistance", 20, 600, 150), number("camDistance", 0, 800, 170), flag("turnLeft"),
          number("turnTime", 0.1, 10, 1), number("turnMoveSpeed", 0, 4, 1.2), number("pathTime", 0.5, 60, 4),
          number("pathDelay", 0, 60, 0)},
         [](const PieceArgs& a) -> GameObject* {
             BossSettings s;
             s.movement = a.text("movement");
             if (s.movement != "straight" && s.movement != "weave" && s.movement != "turn" && s.movement != "path") {
                 Log::error("boss: unknown movement \"" + s.movement + "\", using straight");
                 s.movement = "straight";
             }
             s.speedMultiplier = a.number("speedMultiplier");
             s.offTime = a.number("offTime");
             s.bossHitMultiplier = a.integer("bossHitMultiplier");
             s.startDistance = a.number("startDistance");
             s.camDistance = a.number("camDistance");
             s.turnLeft = a.flag("turnLeft");
             s.turnTime = a.number("turnTime");
             s.turnMoveSpeed = a.number("turnMoveSpeed");
             s.pathTime = a.number("pathTime");
             s.pathDelay = a.number("pathDelay");
             return buildBossTop(s);
         }});
    PieceCatalog::add(
        {"bossSide",
         {flag("goLeft"), flag("goRight"), number("turnSpeed", 0, 4, 0.5), number("moveSideSpeed", 0, 5, 0.5),
          number("moveForwardSpeed", 0, 20, 3.5), number("EndTime", 0.1, 10, 1.5)},
         [](const PieceArgs& a) {
             GameObject* v = trackVolume("BossSideVolume", "BossSideCollider", nullptr, 0);
             auto* t = v->addComponent<TurningIfTriggered>();
             t->goLeft = a.flag("goLeft");
             t->goRight = a.flag("goRight");
             t->turnSpeed = a.number("turnSpeed");
             t->moveSideSpeed = a.number("moveSideSpeed");
             t->moveForwardSpeed = a.number("moveForwardSpeed");
             t->EndTime = a.number("EndTime");
             return v;
         }});
    PieceCatalog::add({"bossTurn", {number("turnSpeed", 0, 4, 0.5)}, [](const PieceArgs& a) {
                           GameObject* v = trackVolume("BossTurnVolume", "BossTurnCollider", nullptr, 0);
                           v->addComponent<TurnIfTriggered>()->turnSpeed = a.number("turnSpeed");
                           return v;
                       }});
    PieceCatalog::add({"bossPathPoint", {}, [](const PieceArgs&) {
                           GameObject* p = GameObject::create("BossPathPoint");
                           p->tag = "BossPathPoint";
                           return p;
                       }});
    PieceCatalog::add(
        {"bossPortal", {number("targetX", -12, 12, -7), number("targetZ", -200, 400, 40)}, [](const PieceArgs& a) {
             GameObject* v = trackVolume("BossPortalVolume", "TinyMovement", nullptr, 0);
             auto* dart = v->addComponent<BossNaughtyAnim>();
             GameObject* target = GameObject::create("PortalTarget", &v->transform());
             target->transform().setLocalPosition(Vec3(a.number("targetX"), 0, a.number("targetZ")));
             dart->targetPos = &target->transform();
             dart->PortalParticleObj = &buildPortalEffect(&target->transform())->transform();
             return v;
         }});
}

} // namespace spin
