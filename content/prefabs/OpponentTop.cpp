/*
 * Turns the fields of a level-file piece into a complete opponent, and builds the separate track
 * volumes. The registered builder copies its arguments into OpponentSettings, and buildOpponentTop
 * hangs the body, the plates and a row of trigger volumes under one kinematic root, so the volumes
 * travel with the opponent. The scripts that take oppMovScript all share the single
 * OpponentMovement on the root, which has to exist before they are wired. With the default
 * distances the row along z runs start -80, worried -36, far -30, near -12, dash 0 and removal
 * +20.
 */
#include "content/prefabs/OpponentTop.h"

#include <cmath>
#include <string>

#include "content/interface/FaceArt.h"
#include "content/prefabs/MeshObjects.h"
#include "content/prefabs/TopMeshes.h"
#include "content/prefabs/TrackPieces.h"
#include "content/scenes/LevelFile.h"
#include "opponents/FlyDownTrigger.h"
#include "opponents/MovementIfTriggered.h"
#include "opponents/OppHorizontalMovement.h"
#include "opponents/OppMoveDownLerp.h"
#include "opponents/OpponentMovement.h"
#include "opponents/OpponentRigidbody.h"
#include "opponents/RollOn.h"
#include "opponents/TimeScaleTriggerScript.h"
#include "opponents/TriggerScript.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/TextMesh.h"
#include "player/GlowColorLerp.h"
#include "player/LattuFlickeringEffect.h"

namespace spin {
namespace {

constexpr float topHeight = 3.0f;
constexpr float topWidth = 3.4f;
constexpr float volumeDepth = 6.0f;
constexpr float volumeWidth = roadWidth + 24; // wide enough to meet the top wherever the opponent swerved

struct OpponentLook {
    content::TopLook top;
    Color rimGlow;
};

// Each row holds the three colours of the top, then the rim glow, which repeats the second colour.
// opponentLookCount follows the array's size, so a new row needs no other edit, but it shifts the
// wrapped values: look 7 picks row 1 of six, yet row 0 of seven.
const OpponentLook looks[] = {
    {{{0.55f, 0.25f, 0.95f, 1}, {0.3f, 1.0f, 0.6f, 1}, {0.95f, 0.95f, 0.95f, 1}}, {0.3f, 1.0f, 0.6f, 1}},
    {{{0.1f, 0.75f, 0.75f, 1}, {1.0f, 0.45f, 0.2f, 1}, {0.95f, 0.95f, 0.95f, 1}}, {1.0f, 0.45f, 0.2f, 1}},
    {{{0.95f, 0.85f, 0.2f, 1}, {0.9f, 0.2f, 0.5f, 1}, {0.2f, 0.2f, 0.25f, 1}}, {0.9f, 0.2f, 0.5f, 1}},
    {{{0.2f, 0.3f, 0.9f, 1}, {1.0f, 0.95f, 0.4f, 1}, {0.95f, 0.95f, 0.95f, 1}}, {1.0f, 0.95f, 0.4f, 1}},
    {{{0.9f, 0.35f, 0.35f, 1}, {0.4f, 0.9f, 1.0f, 1}, {0.95f, 0.95f, 0.95f, 1}}, {0.4f, 0.9f, 1.0f, 1}},
    {{{0.3f, 0.8f, 0.3f, 1}, {1.0f, 0.6f, 0.9f, 1}, {0.2f, 0.2f, 0.25f, 1}}, {1.0f, 0.6f, 0.9f, 1}},
};

// A null tag leaves the object's tag as it was created; Body and WorriedVolume rely on this.
GameObject* child(const char* name, const char* tag, Transform* parent, float z) {
    GameObject* g = GameObject::create(name, parent);
    if (tag) g->tag = tag;
    g->transform().setLocalPosition(Vec3(0, 0, z));
    return g;
}

void buildBody(Transform* body, const OpponentLook& look) {
    auto bodyMat = std::make_shared<Material>(Color::white(), "OpponentBody");
    bodyMat->specular = 0.6f;
    bodyMat->shininess = 40;
    // The palette reaches the body through topMesh, while the material itself stays white. Only
    // this object is scaled: the rim below is its sibling, so the torus radius of 1.7 is not
    // multiplied by topWidth again.
    GameObject* turned = content::meshObject("TopBody", content::topMesh(look.top), bodyMat, body);
    turned->transform().setLocalScale(Vec3(topWidth, topHeight, topWidth));
    auto rim = std::make_shared<Material>(look.rimGlow, "OpponentRim");
    rim->glowColor = Color(look.rimGlow.r, look.rimGlow.g, look.rimGlow.b, 1);
    content::meshObject("Rim", Meshes::torus(topWidth * 0.5f, 0.09f, 32, 8), rim, body, Vec3(0, topHeight * 0.5f, 0));
}

// Sets the look of the text but no string, so the plate has no wording of its own yet.
TextMesh* plateText(const char* name, const char* tag, Transform* parent, Vec3 at, float size, Color colour) {
    GameObject* g = GameObject::create(name, parent);
    g->tag = tag;
    g->transform().setLocalPosition(at);
    auto* t = g->addComponent<TextMesh>();
    t->fontSize = 40;
    t->characterSize = size;
    t->color = colour;
    return t;
}

void buildPlates(Transform* root, const OpponentLook& look) {
    GameObject* plates = GameObject::create("Plates", root);
    // The plates' origin is at y = 5.4, which puts the name at 6.0 and the position at 4.9, both
    // above the 3-unit top.
    plates->transform().setLocalPosition(Vec3(0, topHeight + 2.4f, 0));
    plateText("Name", "OppName", &plates->transform(), Vec3(0.4f, 0.6f, 0), 0.16f, Color::white());
    plateText("Position", "OppPositionNo", &plates->transform(), Vec3(0.4f, -0.5f, 0), 0.13f, look.rimGlow);
    // Every opponent starts with the pool's first material, so the pool must hold at least one
    // entry. The quad spans x from -2.55 to -1.25, to the left of both texts' anchors at 0.4.
    GameObject* face = content::meshObject("Face", Meshes::quad(1.3f, 1.3f), faceart::opponentPool().materials[0],
                                           &plates->transform(), Vec3(-1.9f, 0.1f, 0));
    face->tag = "OppFacialExpr";
}

GameObject* buildHitBadge(Transform* root) {
    GameObject* badge = GameObject::create("HitBadge", root);
    badge->transform().setLocalPosition(Vec3(0, topHeight + 5.2f, 0));
    // The badge grows toward a scale of (0.25, 0.8, 1.8): its picture lies in
    // the badge's y-z plane, turned to face back along the track.
    GameObject* sign = GameObject::create("Sign", &badge->transform());
    sign->transform().setLocalEulerAngles(Vec3(0, 90, 0));
    // Made anew for each badge, so a change to its glow stays with this opponent.
    auto plate = std::make_shared<Material>(Color(1.0f, 0.25f, 0.35f, 1), "HitBadge");
    plate->unlit = true;
    plate->glowColor = Color(1.0f, 0.3f, 0.4f, 0.8f);
    GameObject* face = content::meshObject("Plate", Meshes::quad(2.2f, 2.0f), plate, &sign->transform());
    face->addComponent<GlowColorLerp>(); // the badge's glow pulses to yellow and back
    GameObject* label = GameObject::create("Label", &sign->transform());
    // The small offset keeps the label out of the plate's plane; at equal depth the two would
    // flicker through each other.
    label->transform().setLocalPosition(Vec3(0, 0, -0.05f));
    auto* text = label->addComponent<TextMesh>();
    text->text = "HIT!";
    text->fontSize = 40;
    text->characterSize = 0.14f;
    text->color = Color::white();
    badge->setActive(false);
    return badge;
}

GameObject* buildSparks(Transform* parent) {
    GameObject* g = GameObject::create("Sparks", parent);
    auto* ps = g->addComponent<ParticleSystem>();
    // With no looping and a zero rate, one play gives a single burst of 30 at time 0. maxParticles
    // equals the burst, so a larger burst needs both numbers raised.
    ps->looping = false;
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, 30}};
    ps->startColor = Color(1.0f, 0.9f, 0.4f, 1);
    ps->maxParticles = 30;
    return g;
}

} // namespace

int opponentLookCount() {
    return static_cast<int>(std::size(looks));
}

GameObject* buildOpponentTop(const OpponentSettings& s) {
    // The remainder in C++ keeps the sign of the left operand, so the count is added and the
    // remainder taken again. With six looks, 7 gives 1, and -1 gives -1, then 5, a valid index.
    // The level field starts at 0, so negative values can come only from direct callers.
    const OpponentLook& look =
        looks[static_cast<std::size_t>(((s.look % opponentLookCount()) + opponentLookCount()) % opponentLookCount())];
    GameObject* root = GameObject::create("Opponent");
    Transform* rt = &root->transform();
    // Kinematic, so that its volumes meet static track volumes too.
    auto* body = root->addComponent<Rigidbody>();
    body->setIsKinematic(true);
    body->setUseGravity(false);
    auto* mov = root->addComponent<OpponentMovement>();
    mov->speedMultiplier = s.speedMultiplier;
    mov->GoLeft = s.goLeft;
    mov->GoRight = s.goRight;
    mov->EndTimeXPos = s.swerveTime;

    // Volumes stand just clear of the road: overlapping its box would cost a
    // box-box test every physics step for nothing.
    const Vec3 wide(volumeWidth, 12, volumeDepth);
    // Half of the 12-unit height below 6.5 leaves the underside at y = 0.5. A taller volume needs
    // its centre raised by half the added height to keep that gap.
    const Vec3 wideCentre(0, 6.5f, 0);
    // The order of creation from here on sets the child indexes, so a new child must not be put in
    // between. Body is built after three volumes for that reason, to land at index 3.
    GameObject* start = child("StartVolume", "StartMovement", rt, -s.startDistance);
    content::boxCollider(start, wide, wideCentre, true);
    auto* starter = start->addComponent<MovementIfTriggered>();
    starter->oppMovScript = mov;
    starter->offTime = s.offTime;

    // Carries the same script and the same offTime as the start volume; only the tag and the place
    // tell the two apart.
    GameObject* removal = child("RemovalVolume", "DieTime", rt, s.removalDistance);
    content::boxCollider(removal, wide, wideCentre, true);
    auto* remover = removal->addComponent<MovementIfTriggered>();
    remover->oppMovScript = mov;
    remover->offTime = s.offTime;

    GameObject* far = child("FarVolume", "OppFarCollider", rt, -s.farDistance);
    content::boxCollider(far, wide, wideCentre, true);

    GameObject* bodyObj = child("Body", nullptr, rt, 0);
    buildBody(&bodyObj->transform(), look);
    auto* flicker = bodyObj->addComponent<LattuFlickeringEffect>();
    flicker->isOpponent = true;
    flicker->setEnabled(false);

    GameObject* near = child("NearVolume", "OppNearCollider", rt, -s.nearDistance);
    content::boxCollider(near, wide, wideCentre, true);
    near->addComponent<OppHorizontalMovement>()->oppMovScript = mov;

    GameObject* dash = child("DashVolume", "Opponent", rt, 0);
    // The box is 5 wide and spans y from 0.5 to 3.5, keeping the same gap over the road as the
    // wide volumes.
    content::boxCollider(dash, Vec3(topWidth + 1.6f, topHeight, volumeDepth), Vec3(0, topHeight * 0.5f + 0.5f, 0),
                         true);
    auto* roll = dash->addComponent<RollOn>();
    // The sparks hang under the dash volume and not under the root, so they move with it and take
    // no index among the root's children.
    roll->sparkParticle = &buildSparks(&dash->transform())->transform();
    dash->addComponent<OppMoveDownLerp>();

    // Lies one volume depth behind the far volume, so the two touch without overlapping: with
    // farDistance 30 this one spans z from -39 to -33 and the far one from -33 to -27. Coming from
    // behind, the worried volume is therefore met first.
    GameObject* worried = child("WorriedVolume", nullptr, rt, -s.farDistance - volumeDepth);
    content::boxCollider(worried, wide, wideCentre, true);
    worried->addComponent<TriggerScript>();

    buildPlates(rt, look);

    // The far volume gets exactly one of the two scripts, while the near volume has
    // OppHorizontalMovement either way. The badge is built after the plates, so the indexes of the
    // other children are the same with and without it.
    if (s.slowMotion) {
        auto* slow = far->addComponent<TimeScaleTriggerScript>();
        slow->oppMovScript = mov;
        slow->HitBadge = &buildHitBadge(rt)->transform();
    } else {
        far->addComponent<OppHorizontalMovement>()->oppMovScript = mov;
    }
    return root;
}

GameObject* buildFlyDownTrigger(float roadY) {
    GameObject* v = GameObject::create("FlyDownTrigger");
    v->tag = "FlyDownTrigger";
    content::boxCollider(v, Vec3(volumeWidth, 40, volumeDepth), Vec3(0, 20, 0), true);
    GameObject* point = GameObject::create("RoadPoint", &v->transform());
    // The height is local to the trigger, so it adds to the height at which the piece is placed:
    // an unrotated, unscaled trigger at y = 10 with roadY -4 puts the point at 6.
    point->transform().setLocalPosition(Vec3(0, roadY, 0));
    v->addComponent<FlyDownTrigger>()->roadToLerp = &point->transform();
    return v;
}

// OpponentRigidbody is given no setting, so the name and the tag are all that separates an adding
// volume from a removing one.
GameObject* buildOpponentRigidbodyVolume(bool add) {
    GameObject* v = GameObject::create(add ? "AddRigidbody" : "RemoveRigidbody");
    v->tag = add ? "AddRigidbody" : "RemoveRigidbody";
    content::boxCollider(v, Vec3(volumeWidth, 20, volumeDepth), Vec3(0, 10, 0), true);
    v->addComponent<OpponentRigidbody>();
    return v;
}

void registerOpponentPieces() {
    using J = nlohmann::json;
    auto number = [](const char* n, double min, double max, double def) {
        return FieldRule{n, FieldType::Number, false, min, max, J(def)};
    };
    auto flag = [](const char* n) { return FieldRule{n, FieldType::Boolean, false, 0, 0, J(false)}; };
    PieceCatalog::add(
        {"opponent",
         {FieldRule{"look", FieldType::Integer, false, 0, 100, J(0)}, number("speedMultiplier", 0, 4, 0.5),
          flag("goLeft"), flag("goRight"), number("swerveTime", 0.1, 10, 1), number("offTime", 0, 60, 6),
          flag("slowMotion"), number("startDistance", 20, 600, 80), number("farDistance", 10, 400, 30),
          number("nearDistance", 4, 200, 12), number("removalDistance", 8, 300, 20)},
         [](const PieceArgs& a) {
             // Every member is overwritten here, so a level piece takes its defaults from the
             // rules above and only direct callers see those of OpponentSettings. The two sets
             // agree at present; change them together. A new setting needs a rule, a member and a
             // line here.
             OpponentSettings s;
             s.look = a.integer("look");
             s.speedMultiplier = a.number("speedMultiplier");
             s.goLeft = a.flag("goLeft");
             s.goRight = a.flag("goRight");
             s.swerveTime = a.number("swerveTime");
             s.offTime = a.number("offTime");
             s.slowMotion = a.flag("slowMotion");
             s.startDistance = a.number("startDistance");
             s.farDistance = a.number("farDistance");
             s.nearDistance = a.number("nearDistance");
             s.removalDistance = a.number("removalDistance");
             return buildOpponentTop(s);
         },
         [](const PieceArgs&) {
             return PieceCost{15, 7, 1};
         }});
    PieceCatalog::add({"flyDown", {number("roadY", -100, 100, 0)}, [](const PieceArgs& a) {
                           return buildFlyDownTrigger(a.number("roadY"));
                       }});
    PieceCatalog::add({"addRigidbody", {}, [](const PieceArgs&) { return buildOpponentRigidbodyVolume(true); }});
    PieceCatalog::add({"removeRigidbody", {}, [](const PieceArgs&) { return buildOpponentRigidbodyVolume(false); }});
}

} // namespace spin
