// The hazards of the track: drops, slides, rollers, cannons and hammers.
#include "content/prefabs/HazardPieces.h"

#include <cmath>
#include <string>

#include "content/prefabs/HazardParts.h"
#include "content/prefabs/HazardZone.h"
#include "content/prefabs/TrackPieces.h"
#include "content/scenes/LevelFile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tween/Ease.h"
#include "track/HammerCannons.h"
#include "track/HammerEffect.h"
#include "track/MoveCubeTrigger.h"
#include "track/NewHammerEffect.h"
#include "track/NewRotatingCannons.h"
#include "track/RotatingCannons.h"
#include "track/RotatingCannonsRoutine.h"
#include "track/RotatingHammer.h"
#include "track/RotatingRollingGuage.h"
#include "track/SideRolling.h"

namespace spin {
namespace {
using namespace hazardparts;
using J = nlohmann::json;

// The helpers are in an unnamed namespace, so they do not clash with those of the same name in the
// event pieces.
FieldRule number(const char* n, double min, double max, double def) {
    return {n, FieldType::Number, false, min, max, J(def)};
}
FieldRule flag(const char* n, bool def) {
    return {n, FieldType::Boolean, false, 0, 0, J(def)};
}

// The volume `lead` units before the piece, driving `driven`.
MoveCubeTrigger* driveVolume(const char* tag, GameObject* piece, float lead, Transform* driven) {
    auto* t = roadVolume(tag, &piece->transform(), -lead)->addComponent<MoveCubeTrigger>();
    // The member holds whatever the volume drives, not just a cube: the falling block, a cylinder,
    // a slider, a cannon or a whole piece whose script waits to be started.
    t->droppingCube = driven;
    return t;
}

GameObject* buildDropCube(const PieceArgs& a) {
    GameObject* piece = GameObject::create("DropCube");
    const float h = a.number("height");
    // The block's origin is its bottom, so a drop to y = 0 lands it on the road.
    GameObject* block = GameObject::create("Block", &piece->transform());
    // The block is raised and the piece stays on the road, so the volume and the zone keep their
    // places whatever the height.
    block->transform().setLocalPosition(Vec3(0, h, 0));
    dangerBlock("Body", &block->transform(), Vec3(8), Vec3(0, 4, 0));
    auto* t = driveVolume("Hurdles", piece, a.number("lead"), &block->transform());
    t->xRange = a.number("xRange");
    t->yRange = a.number("yRange");
    t->zRange = a.number("zRange");
    t->fallingTime = a.number("fallingTime");
    t->newArrangement = a.flag("newArrangement");
    // Cast straight from the field, whose rule limits it to 0 up to easeCount - 1, so it names an
    // existing curve.
    t->effectType = static_cast<Ease>(a.integer("effectType"));
    t->usePingPong = a.flag("usePingPong");
    // Spans the column the block falls through, from the road to the top of the raised block: a
    // height of 30 gives 38, centred at 19.
    zone(piece, Vec3(0, (h + 8) * 0.5f, 0), Vec3(8, h + 8, 8));
    return piece;
}

// The slide targets of a "MovingCylinders" or "RollingGuage" volume, for the zone.
void slideZone(GameObject* piece, const PieceArgs& a, bool endless, float radius, float height) {
    // The box covers the hazard where it is built. The places it slides to are listed apart, as
    // world x values taken straight from the fields, with the radius as its reach around them.
    HazardZone* z = zone(piece, Vec3(0, height * 0.5f, 0), Vec3(radius * 2, height, radius * 2));
    z->reach = radius;
    if (endless)
        z->worldXTargets = {a.number("xRangeLeft"), a.number("xRangeRight")};
    else
        z->worldXTargets = {a.number("xRange")};
}

// The two fields the cylinder and the rolling gauge have in common; the cylinder adds those of its
// endless motion itself.
void slideFields(MoveCubeTrigger* t, const PieceArgs& a) {
    t->xRange = a.number("xRange");
    t->cylinderEndTime = a.number("cylinderEndTime");
}

GameObject* buildMovingCylinder(const PieceArgs& a) {
    GameObject* piece = GameObject::create("MovingCylinder");
    GameObject* cyl = GameObject::create("Cylinder", &piece->transform());
    cyl->tag = "dead";
    auto* box = cyl->addComponent<BoxCollider>();
    // A square box around the round drum, as wide as its diameter of 5. Its centre at half the
    // height puts the bottom on the road, where the post's origin is too.
    box->setSize(Vec3(5, 7, 5));
    box->setCenter(Vec3(0, 3.5f, 0));
    shape("Drum", bevelledPost(2.5f, 7), plain(palette::dangerDark), &cyl->transform());
    auto ring = Meshes::torus(2.5f, 0.25f, 32, 8);
    auto red = glow(palette::danger, palette::danger, 1.0f);
    // The rings are 2.3 apart and lie evenly about the drum's middle at 3.5.
    for (float y : {1.2f, 3.5f, 5.8f}) shape("Ring", ring, red, &cyl->transform(), Vec3(0, y, 0));
    auto* t = driveVolume("MovingCylinders", piece, a.number("lead"), &cyl->transform());
    slideFields(t, a);
    t->cylinderMotion = a.flag("cylinderMotion");
    t->xRangeLeft = a.number("xRangeLeft");
    t->xRangeRight = a.number("xRangeRight");
    t->motionSpeed = a.number("motionSpeed");
    // Has to come after cylinderMotion is set, because that flag decides between the two ends of
    // the endless slide and the single xRange.
    slideZone(piece, a, t->cylinderMotion, 2.5f, 7);
    return piece;
}

GameObject* buildRollingGuage(const PieceArgs& a) {
    GameObject* piece = GameObject::create("RollingGuage");
    // Two nested objects keep the motions apart: the volume drives the slider sideways while the
    // wheel inside spins about its own axis. On one object, the spin would turn along with
    // whatever is placed by the slide.
    GameObject* slider = GameObject::create("Slider", &piece->transform());
    GameObject* wheel = GameObject::create("Gauge", &slider->transform());
    wheel->tag = "dead";
    // With a radius of 3 the wheel clears the road by 0.2.
    wheel->transform().setLocalPosition(Vec3(0, 3.2f, 0));
    auto* box = wheel->addComponent<BoxCollider>();
    box->setSize(Vec3(4, 6, 6));
    // A wheel on its side: its axis along x.
    GameObject* drum = shape("Wheel", Meshes::cylinder(3, 4, 28), plain(palette::steel), &wheel->transform());
    // The turn is on the mesh alone, so the wheel object's own x axis stays the axle and the
    // collider needs no turn.
    drum->transform().setLocalEulerAngles(Vec3(0, 0, 90));
    auto spoke = Meshes::box(Vec3(4.2f, 0.5f, 5.6f));
    auto red = glow(palette::danger, palette::danger, 1.0f);
    // Three bars through the axle at 0, 60 and 120 degrees look like six spokes. They are 4.2 wide
    // on a wheel of 4, so they stand out by 0.1 on either face, and at 5.6 long they stay inside
    // the rim.
    for (int i = 0; i < 3; ++i)
        shape("Spoke", spoke, red, &wheel->transform())->transform().setLocalEulerAngles(Vec3(60.0f * i, 0, 0));
    auto* g = wheel->addComponent<RotatingRollingGuage>();
    g->rotateLeft = true;
    auto* t = driveVolume("RollingGuage", piece, a.number("lead"), &slider->transform());
    slideFields(t, a);
    // The gauge slides to one place, so the endless case is off and its zone gets xRange as the
    // single target.
    slideZone(piece, a, false, 3, 6.5f);
    return piece;
}

GameObject* buildSideRoller(const PieceArgs& a) {
    GameObject* piece = GameObject::create("SideRoller");
    GameObject* ball = GameObject::create("Roller", &piece->transform());
    ball->tag = "dead";
    // The centre is as high as the radius, so the ball just touches the road.
    ball->transform().setLocalPosition(Vec3(0, 2.2f, 0));
    ball->addComponent<SphereCollider>()->setRadius(2.2f);
    shape("Ball", Meshes::sphere(2.2f, 24, 14), plain(palette::dangerDark), &ball->transform());
    GameObject* belt = shape("Belt", Meshes::torus(2.2f, 0.3f, 32, 8), glow(palette::danger, palette::danger, 1.0f),
                             &ball->transform());
    belt->transform().setLocalEulerAngles(Vec3(90, 0, 0));
    // No volume drives this one: the script is left enabled and gets its range and speed here.
    auto* r = ball->addComponent<SideRolling>();
    r->leftRange = a.number("leftRange");
    r->rightRange = a.number("rightRange");
    r->speed = a.number("speed");
    HazardZone* z = zone(piece, Vec3(0, 2.2f, 0), Vec3(4.4f, 4.4f, 4.4f));
    z->reach = 2.2f;
    // Read back from the script, so the zone lists the very ends the roller moves between.
    z->worldXTargets = {r->leftRange, r->rightRange};
    return piece;
}

// A turret base with a barrel of `arm` on a handle, the barrel along local +x.
struct Turret {
    // The part that carries the barrel and the core; turning it swings the barrel around the base.
    GameObject* handle;
    // The core's own object, handed out apart from the handle because RotatingCannons takes both.
    GameObject* cube;
};
// Hangs everything under the object it is given, which may be the piece or a sweeper inside it.
// The base stays outside the handle, so a turn of the handle leaves it standing.
Turret turret(GameObject* piece, float arm) {
    Transform* root = &piece->transform();
    shape("Base", bevelledPost(2.2f, 2.5f), plain(palette::steel), root);
    GameObject* handle = GameObject::create("Handle", root);
    handle->transform().setLocalPosition(Vec3(0, 3, 0));
    GameObject* cube =
        shape("Core", Meshes::box(Vec3(2.4f)), glow(palette::metal, palette::danger, 0.6f), &handle->transform());
    GameObject* gun = GameObject::create("Barrel", &handle->transform());
    // The tag is on the barrel alone, so touching the base or the core is not marked as deadly.
    gun->tag = "dead";
    gun->transform().setLocalEulerAngles(Vec3(0, 0, -90)); // the lathe's +y becomes +x
    auto* box = gun->addComponent<BoxCollider>();
    box->setSize(Vec3(2.2f, arm, 2.2f));
    // Shifted by half the arm, the box starts at the pivot and ends at the muzzle. The -90 turn of
    // its object lays it along the handle's +x together with the tube.
    box->setCenter(Vec3(0, arm * 0.5f, 0));
    shape("Tube", barrel(0.8f, arm), plain(palette::dangerDark), &gun->transform());
    // The ring sits at 0.93 of the arm, where barrel() has its flare: the tube's radius there is
    // 0.8 * 1.05 = 0.84, and the ring's is 0.85.
    shape("Muzzle", Meshes::torus(0.85f, 0.2f, 24, 8), glow(palette::danger, palette::danger, 1.0f), &gun->transform(),
          Vec3(0, arm * 0.93f, 0));
    return {handle, cube};
}

GameObject* buildRotatingCannon(const PieceArgs& a) {
    GameObject* piece = GameObject::create("RotatingCannon");
    const float arm = a.number("arm");
    Turret tu = turret(piece, arm);
    auto* c = piece->addComponent<RotatingCannons>();
    c->rotatingCube = &tu.cube->transform();
    c->cannonHandle = &tu.handle->transform();
    c->rotateLeft = true;
    // Disabled until the volume acts, which is why the volume below drives the piece itself: the
    // script is on that object.
    c->setEnabled(false);
    driveVolume("RotatingCannons", piece, a.number("lead"), &piece->transform());
    // A square around the full circle of the barrel, with half its 2.2 thickness to spare at each
    // end. An arm of 6 gives 14.2 a side, and the barrel at y = 3 runs through the middle of the
    // height.
    zone(piece, Vec3(0, 3, 0), Vec3(arm * 2 + 2.2f, 6, arm * 2 + 2.2f));
    return piece;
}

GameObject* buildCustomCannon(const PieceArgs& a) {
    GameObject* piece = GameObject::create("CustomCannon");
    const float arm = a.number("arm");
    // The script turns this object, while the handle below it keeps a fixed turn of its own. Were
    // they one object, the script's heading would overwrite that turn.
    GameObject* sweeper = GameObject::create("Sweeper", &piece->transform());
    Turret tu = turret(sweeper, arm);
    // Its barrel points along the sweeper's forward axis, so the rest heading 180 faces the top.
    tu.handle->transform().setLocalEulerAngles(Vec3(0, -90, 0));
    auto* r = sweeper->addComponent<RotatingCannonsRoutine>();
    r->RightRotation = a.flag("RightRotation");
    r->LeftRotation = a.flag("LeftRotation");
    r->endTime = a.number("endTime");
    r->setEnabled(false);
    // The volume drives the sweeper because the disabled script is there, and cannonMotion is set
    // for this cannon alone.
    driveVolume("CustomizedRotatingCannons", piece, a.number("lead"), &sweeper->transform())->cannonMotion = true;
    zone(piece, Vec3(0, 3, 0), Vec3(arm * 2 + 2.2f, 6, arm * 2 + 2.2f));
    return piece;
}

GameObject* buildNewRotatingCannon(const PieceArgs& a) {
    GameObject* piece = GameObject::create("HalfTurnCannon");
    const float arm = a.number("arm");
    GameObject* sweeper = GameObject::create("Sweeper", &piece->transform());
    // The result is not needed: the script turns the sweeper with the whole turret on it, base
    // included. It is left enabled and there is no volume, so this cannon has no lead.
    turret(sweeper, arm);
    auto* n = sweeper->addComponent<NewRotatingCannons>();
    n->clockWiseDirection = a.flag("clockWiseDirection");
    n->antiClockWiseDirection = a.flag("antiClockWiseDirection");
    n->rotateSpeed = a.number("rotateSpeed");
    zone(piece, Vec3(0, 3, 0), Vec3(arm * 2 + 2.2f, 6, arm * 2 + 2.2f));
    return piece;
}

// A hammer on a pivot at the road: the arm stands up along +y at rest, the
// head at its end; swinging about z lays it across the road.
void hammerArm(Transform* pivot, float arm) {
    // Half the arm up, the shaft has its lower end on the pivot and its upper end in the middle of
    // the head.
    deadlyBox("Shaft", pivot, Vec3(1.4f, arm, 1.4f), Vec3(0, arm * 0.5f, 0), plain(palette::wood));
    // Centred on the end of the arm, the head reaches 2 units beyond it: an arm of 14 puts it
    // between 12 and 16 above the pivot.
    dangerBlock("Head", pivot, Vec3(4.5f, 4, 7), Vec3(0, arm, 0));
    shape("Cap", bevelledPost(1.2f, 0.8f), glow(palette::metal, palette::danger, 0.4f), pivot, Vec3(0, -0.4f, 0));
}

GameObject* buildHammer(const PieceArgs& a) {
    GameObject* piece = GameObject::create("Hammer");
    const float arm = a.number("arm");
    GameObject* pivot = GameObject::create("Pivot", &piece->transform());
    pivot->transform().setLocalPosition(Vec3(0, 0.5f, 0));
    hammerArm(&pivot->transform(), arm);
    auto* h = piece->addComponent<HammerEffect>();
    h->handle = &pivot->transform();
    h->rotateLeft = a.flag("rotateLeft");
    h->rotateRight = a.flag("rotateRight");
    h->rotateForward = a.flag("rotateForward");
    h->endTime = a.number("endTime");
    h->ReverseEndTime = a.number("ReverseEndTime");
    // The script on the piece waits switched off, so the volume is given the piece and not the
    // pivot that will swing.
    h->setEnabled(false);
    driveVolume("HammerCannons", piece, a.number("lead"), &piece->transform());
    // Everything the head and shaft can reach: sideways one way or both, or forward.
    const float lo = h->rotateLeft ? -arm - 3 : -3, hi = h->rotateRight ? arm + 3 : 3;
    // The same for a forward swing, towards -z: an arm of 14 gives -18 to 4, against -4 to 4
    // without it.
    const float back = h->rotateForward ? -arm - 4 : -4;
    zone(piece, Vec3((lo + hi) * 0.5f, arm * 0.5f, (back + 4) * 0.5f), Vec3(hi - lo, arm + 4, 4 - back));
    return piece;
}

GameObject* buildPendulum(const PieceArgs& a) {
    GameObject* piece = GameObject::create("Pendulum");
    const float h = a.number("height");
    const float px = a.number("pivotX");
    // A gantry over the road holds the pivot; its posts stand beyond the edges.
    auto post = bevelledPost(0.9f, h + 1.5f);
    auto frame = plain(palette::steel);
    shape("PostL", post, frame, &piece->transform(), Vec3(-roadWidth * 0.5f - 2, 0, 0));
    shape("PostR", post, frame, &piece->transform(), Vec3(roadWidth * 0.5f + 2, 0, 0));
    shape("Beam", Meshes::box(Vec3(roadWidth + 6, 1.2f, 1.6f)), glow(palette::steel, palette::pink, 0.5f),
          &piece->transform(), Vec3(0, h + 1, 0));
    GameObject* swing = GameObject::create("Swing", &piece->transform());
    swing->transform().setLocalPosition(Vec3(px, h, 0));
    // The rod hangs from the pivot and ends 2 units above the road, inside the head. The field's
    // minimum height of 8 keeps it at least 6 long.
    deadlyBox("Rod", &swing->transform(), Vec3(1, h - 2, 1), Vec3(0, -(h - 2) * 0.5f, 0), plain(palette::metal));
    // The head's centre is 3.5 above the road and it is 6 high, so at the lowest point of the
    // swing it clears the road by 0.5.
    dangerBlock("Head", &swing->transform(), Vec3(5, 6, 5), Vec3(0, -h + 3.5f, 0));
    auto* n = swing->addComponent<NewHammerEffect>();
    n->rotateLeft = a.flag("rotateLeft");
    n->rotateRight = a.flag("rotateRight");
    n->pingPong = a.flag("pingPong");
    n->timeSpeed = a.number("timeSpeed");
    // The sideways reach of a 40 degree swing: the head's lower side is h - 0.5 from the pivot,
    // and 3 covers half its width of 5 with some margin. A height of 20 gives about 12.5 + 3 =
    // 15.5 to either side of pivotX.
    const float reach = (h - 0.5f) * std::sin(40 * math::deg2rad) + 3;
    zone(piece, Vec3(px, h * 0.5f, 0), Vec3(reach * 2, h, 6));
    return piece;
}

GameObject* buildPaddleWheel(const PieceArgs& a) {
    GameObject* piece = GameObject::create("PaddleWheel");
    const float w = a.number("width");
    const float r = 5;
    GameObject* axle = GameObject::create("Axle", &piece->transform());
    // The axle is 0.6 higher than the paddles are long, so an upright paddle passes that far above
    // the road.
    axle->transform().setLocalPosition(Vec3(0, r + 0.6f, 0));
    GameObject* hub = shape("Hub", Meshes::cylinder(0.8f, w + 1, 20), plain(palette::metal), &axle->transform());
    hub->transform().setLocalEulerAngles(Vec3(0, 0, 90));
    // Each block runs through the axle and sticks out on both sides, so two of them at right
    // angles make four paddles.
    for (int i = 0; i < 2; ++i) {
        GameObject* paddle = dangerBlock("Paddle", &axle->transform(), Vec3(w, r * 2, 1.2f), Vec3(0));
        paddle->transform().setLocalEulerAngles(Vec3(90.0f * i, 0, 0));
    }
    // The script is on the piece and turns the axle through cannonHandle. It stays enabled, so the
    // wheel needs no volume and no lead.
    auto* rh = piece->addComponent<RotatingHammer>();
    rh->cannonHandle = &axle->transform();
    rh->rotateLeft = true;
    rh->rotateSpeed = a.number("rotateSpeed");
    zone(piece, Vec3(0, r, 0), Vec3(w + 1, r * 2 + 1.2f, r * 2 + 1.2f));
    return piece;
}

GameObject* buildRotor(const PieceArgs& a) {
    GameObject* piece = GameObject::create("Rotor");
    const float arm = a.number("arm");
    GameObject* hub = GameObject::create("Hub", &piece->transform());
    // Leaves 0.8 between the road and the blade's tip when the blade stands upright.
    hub->transform().setLocalPosition(Vec3(0, arm + 0.8f, 0));
    // The mast is 1.5 behind the blade: with a radius of 0.8 it begins at z = 0.7, and the blade
    // ends at 0.6, so the blade turns freely in front of it.
    shape("Mast", bevelledPost(0.8f, arm + 0.8f), plain(palette::steel), &piece->transform(), Vec3(0, 0, 1.5f));
    dangerBlock("Blade", &hub->transform(), Vec3(arm * 2, 1.6f, 1.2f), Vec3(0));
    shape("Boss", Meshes::sphere(1.2f, 16, 10), glow(palette::metal, palette::danger, 0.8f), &hub->transform());
    auto* hc = piece->addComponent<HammerCannons>();
    hc->cannonHandle = &hub->transform();
    hc->rotateLeft = true;
    hc->speedToRotate = a.number("speedToRotate");
    hc->setEnabled(false);
    // Drives the piece, where the disabled script is, and not the hub that turns.
    driveVolume("180RC", piece, a.number("lead"), &piece->transform());
    // A square the blade can turn in: an arm of 6 gives 13.6 a side around y = 6.8, so it starts
    // at the level of the road.
    zone(piece, Vec3(0, arm + 0.8f, 0), Vec3(arm * 2 + 1.6f, arm * 2 + 1.6f, 3));
    return piece;
}

} // namespace

void registerHazardPieces() {
    // Half the road's width bounds the sideways targets, so a level cannot send a slider, roller
    // or pendulum's pivot beyond the road's edge.
    const float half = roadWidth * 0.5f;
    auto lead = [](double def) { return number("lead", 0, 2000, def); };
    // The times have a minimum of 0.05 here and in the pieces below, so a fall or swing cannot be
    // given a duration of zero.
    PieceCatalog::add(
        {"dropCube",
         {lead(150), number("height", 4, 200, 30), number("xRange", -1000, 1000, -999),
          number("yRange", -1000, 1000, 0), number("zRange", -100000, 100000, -999), number("fallingTime", 0.05, 30, 1),
          flag("newArrangement", false),
          // The curve by its number in the tween library's list (0 linear ... 30 inOutBounce).
          FieldRule{"effectType", FieldType::Integer, false, 0, easeCount - 1, J(0)}, flag("usePingPong", false)},
         buildDropCube});
    const std::vector<FieldRule> slide = {lead(120), number("xRange", -half, half, 0),
                                          number("cylinderEndTime", 0.05, 30, 0.5)};
    // A copy, because the cylinder adds four rules of its own while the rolling gauge is
    // registered with the shared list as it stands.
    std::vector<FieldRule> cylinder = slide;
    for (const FieldRule& r : {flag("cylinderMotion", false), number("xRangeLeft", -half, half, 8.5),
                               number("xRangeRight", -half, half, -8.5), number("motionSpeed", 0, 100, 2)})
        cylinder.push_back(r);
    PieceCatalog::add({"movingCylinder", cylinder, buildMovingCylinder});
    PieceCatalog::add({"rollingGuage", slide, buildRollingGuage});
    PieceCatalog::add(
        {"sideRoller",
         {number("leftRange", -half, half, -5), number("rightRange", -half, half, 5), number("speed", 0, 200, 8)},
         buildSideRoller});
    PieceCatalog::add({"rotatingCannon", {lead(150), number("arm", 2, 14, 6)}, buildRotatingCannon});
    PieceCatalog::add({"customCannon",
                       {lead(150), number("arm", 2, 14, 7), flag("RightRotation", true), flag("LeftRotation", false),
                        number("endTime", 0.1, 30, 1)},
                       buildCustomCannon});
    PieceCatalog::add({"halfTurnCannon",
                       {number("arm", 2, 14, 6), flag("clockWiseDirection", true),
                        flag("antiClockWiseDirection", false), number("rotateSpeed", 0.1, 60, 3)},
                       buildNewRotatingCannon});
    PieceCatalog::add(
        {"hammer",
         {lead(200), number("arm", 3, 28, 14), flag("rotateLeft", true), flag("rotateRight", false),
          flag("rotateForward", false), number("endTime", 0.05, 30, 1), number("ReverseEndTime", 0.05, 30, 0.5)},
         buildHammer});
    // buildPendulum takes 2 off the height for its rod and hangs a head 6 high, so the lower bound
    // of 8 must not shrink without changing those sizes.
    PieceCatalog::add({"pendulum",
                       {number("height", 8, 60, 20), number("pivotX", -half, half, 0), flag("rotateLeft", true),
                        flag("rotateRight", false), flag("pingPong", false), number("timeSpeed", 0.05, 10, 0.3)},
                       buildPendulum});
    PieceCatalog::add(
        {"paddleWheel", {number("width", 2, roadWidth, 8), number("rotateSpeed", 0, 20, 2)}, buildPaddleWheel});
    PieceCatalog::add({"rotor", {lead(150), number("arm", 2, 14, 6), number("speedToRotate", 0, 20, 2)}, buildRotor});
    // Registers the event pieces too, so one call to this function fills the catalogue with both
    // sets.
    registerEventPieces();
}

} // namespace spin
