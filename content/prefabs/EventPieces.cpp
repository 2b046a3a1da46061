// The scripted track events and the furniture laid by spawners: trees that
// drop, breathing doors, spawned and thrown obstacles, the camera sway, card
// fans and flips, turning panels, leaping land, hidden meshes, gravity and
// sign events, spinning props, laid roads and score circles.
#include <cmath>
#include <memory>
#include <string>

#include "content/prefabs/HazardParts.h"
#include "content/prefabs/HazardPieces.h"
#include "content/prefabs/HazardZone.h"
#include "content/prefabs/MeshObjects.h"
#include "content/prefabs/TrackPieces.h"
#include "content/scenes/LevelFile.h"
#include "platform/anim/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "track/AxisRotationScript.h"
#include "track/CamShakeEffect.h"
#include "track/HideAndSeek.h"
#include "track/HorrorTreeEffect.h"
#include "track/KillParticleEffect.h"
#include "track/MeshOffInHeirarchy.h"
#include "track/PeacockFeathersEffect.h"
#include "track/SetSpawner.h"
#include "track/SlidingDoorEffect.h"
#include "track/SpawnObjectScript.h"
#include "track/ThrowObstacles.h"
#include "track/TriggerAnimationScript.h"
#include "track/TriggerChecker.h"
#include "track/TriggerEvent.h"
#include "track/collectableSpawner.h"
#include "track/landTrigger.h"

namespace spin {
namespace {
using namespace hazardparts;
using J = nlohmann::json;

// The bounds and the default sit together in the rule, the default wrapped as a JSON value, so the
// builders below read a field without a fallback of their own.
FieldRule number(const char* n, double min, double max, double def) {
    return {n, FieldType::Number, false, min, max, J(def)};
}
FieldRule flag(const char* n, bool def) {
    // The two zeros merely fill the min and max slots, which say nothing about a boolean.
    return {n, FieldType::Boolean, false, 0, 0, J(def)};
}
// The rule keeps its bounds as doubles for integers too, so the limits are widened here while the
// default stays an int in the JSON value.
FieldRule integer(const char* n, int min, int max, int def) {
    return {n, FieldType::Integer, false, double(min), double(max), J(def)};
}
// How far before the piece its trigger volume lies. The builders negate it for the volume's local
// z: a lead of 150 puts the volume at z = -150, where a top travelling towards +z meets it first.
// Zero puts volume and piece in the same place.
FieldRule lead(double def) {
    return number("lead", 0, 2000, def);
}

// The deadly tag, the collider and the meshes hang from the Trunk child, and the returned root is
// a bare handle. Moving the root therefore carries the killing box and the visible tree together.
GameObject* tree(Transform* parent, float x) {
    GameObject* t = GameObject::create("Tree", parent);
    t->transform().setLocalPosition(Vec3(x, 0, 0));
    GameObject* trunk = GameObject::create("Trunk", &t->transform());
    trunk->tag = "dead";
    auto* box = trunk->addComponent<BoxCollider>();
    // Fourteen high and centred at 7, the box runs from the root's level up to y = 14. The zone in
    // buildHorrorTrees is built on that same 14, so the two have to change together.
    box->setSize(Vec3(2.4f, 14, 2.4f));
    box->setCenter(Vec3(0, 7, 0));
    shape("Bark", bevelledPost(1.1f, 8), plain(palette::wood), &trunk->transform());
    auto crown = glow(palette::leaf, palette::danger, 0.25f);
    shape("Crown", Meshes::cone(4.5f, 7, 20), crown, &trunk->transform(), Vec3(0, 9, 0));
    shape("Top", Meshes::cone(3.2f, 5, 20), crown, &trunk->transform(), Vec3(0, 12.5f, 0));
    return t;
}

GameObject* buildHorrorTrees(const PieceArgs& a) {
    GameObject* piece = GameObject::create("HorrorTrees");
    auto* checker = roadVolume("HorrorTree", &piece->transform(), -a.number("lead"))->addComponent<TriggerChecker>();
    const int n = a.integer("trees");
    const float spacing = a.number("spacing");
    const float h = a.number("height");
    for (int i = 0; i < n; ++i) {
        // Centres the row on the road whatever the count: with a spacing of 9, two trees stand at
        // x = -4.5 and 4.5, three at -9, 0 and 9, and a single tree at 0.
        GameObject* t = tree(&piece->transform(), (static_cast<float>(i) - (n - 1) * 0.5f) * spacing);
        // Lifts the whole tree on top of the x offset tree() has just given it, so it hangs at the
        // height from which it is to come down.
        t->transform().translate(Vec3(0, h, 0));
        auto* e = t->addComponent<HorrorTreeEffect>();
        e->yRange = a.number("yRange");
        e->endTime = a.number("endTime");
        // The effect is built switched off, so a tree hangs still at first. The checker on the
        // volume gets the tree's transform in its list, which is its way to reach the effect.
        e->setEnabled(false);
        checker->horrorTrees.emplace_back(&t->transform());
    }
    // The width from the first tree's centre to the last, plus 2.5 on either side, more than the
    // 1.2 half-width of a trunk's box. Two trees 9 apart give 14.
    const float span = (n - 1) * spacing + 5;
    // Covers the whole fall, from the road to the top of a raised trunk: a height of 40 gives a
    // zone 54 high centred at 27.
    zone(piece, Vec3(0, (h + 14) * 0.5f, 0), Vec3(span, h + 14, 5));
    return piece;
}

GameObject* buildSlidingDoors(const PieceArgs& a) {
    GameObject* piece = GameObject::create("SlidingDoors");
    const float wide = a.number("scaleX");
    // Stepping by two visits -1 and 1, the left and the right edge. The sign then mirrors the
    // frame, the leaf and the zone without separate code for each side.
    for (int side = -1; side <= 1; side += 2) {
        const float edge = static_cast<float>(side) * roadWidth * 0.5f;
        shape("Frame", bevelledPost(0.9f, 9), plain(palette::steel), &piece->transform(), Vec3(edge, 0, 0));
        // The leaf grows inwards from the road's edge as its x scale breathes.
        GameObject* leaf = GameObject::create(side < 0 ? "LeafLeft" : "LeafRight", &piece->transform());
        // The leaf's origin has to be on the edge itself, since scaling keeps the origin in place:
        // the outer border stays put and just the inner one moves.
        leaf->transform().setLocalPosition(Vec3(edge, 0, 0));
        // The panel is one unit wide and shifted half a unit inwards, so it spans x 0 to 1 on the
        // left leaf and -1 to 0 on the right. The leaf's x scale is thus its width in units: a
        // scale of 6 closes 6 units of road.
        GameObject* panel =
            dangerBlock("Panel", &leaf->transform(), Vec3(1, 7, 1.5f), Vec3(-0.5f * static_cast<float>(side), 3.5f, 0));
        (void)panel;
        auto* d = leaf->addComponent<SlidingDoorEffect>();
        d->scaleX = wide;
        d->endTime = a.number("endTime");
        // The zone gets an object of its own under the piece. Under the leaf it would be stretched
        // by the leaf's changing scale.
        GameObject* reach = GameObject::create("Reach", &piece->transform());
        // Measured for the leaf at its full width. With a scaleX of 6 the centre lies 3 units in
        // from the edge, and the box covers those 6 units.
        zone(reach, Vec3(edge - static_cast<float>(side) * wide * 0.5f, 3.5f, 0), Vec3(wide, 7, 1.5f));
    }
    return piece;
}

GameObject* buildSpawnedObstacle(const PieceArgs& a) {
    GameObject* piece = GameObject::create("SpawnedObstacle");
    // The volume stands at the piece's origin, so the piece itself marks the trigger and ZSpacing
    // tells how far from it the obstacle appears.
    GameObject* v = roadVolume("SpawnObject", &piece->transform(), 0);
    auto* s = v->addComponent<SpawnObjectScript>();
    // A builder rather than a finished object: nothing of the barrier exists until the script
    // calls it. It captures nothing, so it may be called long after the arguments are gone.
    s->spawnObjectsTemplate = [] {
        // The copy gets its deadly tag and its box from the script.
        GameObject* barrier = GameObject::create("Barrier");
        barrier->addComponent<MeshRenderer>(Meshes::box(Vec3(9, 5, 4)), plain(palette::dangerDark));
        auto stripe = glow(palette::danger, palette::danger, 1.0f);
        // Three stripes at x = -3, 0 and 3. They are 0.1 taller and deeper than the body, so their
        // faces stand 0.05 proud of it and do not flicker against it.
        for (int i = -1; i <= 1; ++i)
            shape("Stripe", Meshes::box(Vec3(1.4f, 5.1f, 4.1f)), stripe, &barrier->transform(), Vec3(3.0f * i, 0, 0));
        return barrier;
    };
    s->ZSpacing = a.vec3("ZSpacing");
    s->DropEffect = a.flag("DropEffect");
    s->RotateObjFlag = a.flag("RotateObjFlag");
    s->rotationY = a.number("rotationY");
    // The product drops ZSpacing's y, so the zone lies where the barrier ends up on the road and
    // not where it starts. The default (0, 15, 90) gives a centre of (0, 2.5, 90), and the height
    // of 5 then runs from the road to y = 5.
    zone(piece, s->ZSpacing * Vec3(1, 0, 1) + Vec3(0, 2.5f, 0), Vec3(9, 5, 6));
    return piece;
}

// The piece is registered without fields, so the parameter stays unnamed.
GameObject* buildThrower(const PieceArgs&) {
    GameObject* piece = GameObject::create("Thrower");
    shape("Stand", bevelledPost(1.4f, 1.4f), plain(palette::steel), &piece->transform());
    GameObject* gun = GameObject::create("Launcher", &piece->transform());
    gun->transform().setLocalPosition(Vec3(0, 2, 0));
    // The turn is put on the tube's mesh and not on the launcher, so the object that carries the
    // script keeps the axes of the piece.
    GameObject* tube = shape("Tube", barrel(0.7f, 3), glow(palette::steel, palette::danger, 0.5f), &gun->transform());
    tube->transform().setLocalEulerAngles(Vec3(-90, 0, 0)); // its mouth towards -z, where the top comes from
    gun->addComponent<ThrowObstacles>();
    return piece;
}

GameObject* buildCameraSway(const PieceArgs& a) {
    GameObject* piece = GameObject::create("CameraSway");
    auto arch = glow(palette::cyan, palette::cyan, 0.8f);
    for (int side = -1; side <= 1; side += 2)
        shape("Pillar", bevelledPost(0.8f, 12), arch, &piece->transform(), Vec3(side * (roadWidth * 0.5f + 2), 0, 0));
    // The pillars' centres are roadWidth + 4 apart and their radius is 0.8, so their outer sides
    // are roadWidth + 5.6 apart. The lintel overhangs them by 0.2 at either end.
    shape("Lintel", Meshes::box(Vec3(roadWidth + 6, 0.8f, 0.8f)), arch, &piece->transform(), Vec3(0, 12, 0));
    // The volume lies in the plane of the arch, so the event comes as the top passes under it and
    // needs no lead.
    auto* c = roadVolume("CameraShake", &piece->transform(), 0)->addComponent<CamShakeEffect>();
    c->time = a.number("time");
    return piece;
}

GameObject* buildCardFan(const PieceArgs& a) {
    GameObject* piece = GameObject::create("CardFan");
    const float len = a.number("cardLength");
    shape("Stand", bevelledPost(1.5f, 1.2f), plain(palette::steel), &piece->transform());
    auto* fan = piece->addComponent<PeacockFeathersEffect>();
    fan->leftToRight = a.flag("leftToRight");
    fan->rightToLeft = a.flag("rightToLeft");
    fan->RotationSpeed = a.number("RotationSpeed");
    // One colour for each of the seven cards in the loop below; changing the number of cards means
    // changing both.
    const Color faces[] = {palette::danger, palette::card, palette::gold,  palette::card,
                           palette::pink,   palette::card, palette::danger};
    for (int i = 0; i < 7; ++i) {
        GameObject* pivot = GameObject::create("Card" + std::to_string(i + 1), &piece->transform());
        // The pivot is the card's foot, about which it can swing. The pivots are 0.25 apart in z
        // and a card is 0.2 thick, so neighbours sweep past one another with a gap of 0.05.
        pivot->transform().setLocalPosition(Vec3(0, 1.2f, 0.25f * static_cast<float>(i)));
        // Raised by half its length, the face has its lower edge on the pivot. The pale cards get
        // a faint glow of 0.05 against 0.5 for the coloured ones; the colour test is exact because
        // both sides come from the same constant.
        deadlyBox("Face", &pivot->transform(), Vec3(2.2f, len, 0.2f), Vec3(0, len * 0.5f, 0),
                  glow(faces[i], faces[i], faces[i] == palette::card ? 0.05f : 0.5f));
        // The list keeps the order of the cards from front to back, Card1 at index 0.
        fan->cardObjects.emplace_back(&pivot->transform());
    }
    // Wide enough for a card laid flat to either side, and centred in z on the middle card. With a
    // length of 9 it is 20.2 wide and 11.4 high around y = 5.7, so its lower side lies exactly on
    // the road.
    zone(piece, Vec3(0, 1.2f + len * 0.5f, 0.75f), Vec3(len * 2 + 2.2f, len + 2.4f, 2));
    return piece;
}

GameObject* buildTurningPanels(const PieceArgs& a) {
    GameObject* piece = GameObject::create("TurningPanels");
    auto* h = roadVolume("HideAndSeek", &piece->transform(), -a.number("lead"))->addComponent<HideAndSeek>();
    h->RotationSpeed = a.number("RotationSpeed");
    const float len = 8;
    // Three separate angles in one field, a turn about z for each panel, not one rotation about
    // three axes.
    const Vec3 targets = a.vec3("angles");
    // Pointers to the script's three separate members let one loop fill them, so Panel1 always
    // lands in object1 and takes obj1RotZ.
    Ref<Transform>* slots[3] = {&h->object1, &h->object2, &h->object3};
    for (int i = 0; i < 3; ++i) {
        GameObject* pivot = GameObject::create("Panel" + std::to_string(i + 1), &piece->transform());
        // The panels follow one another at z = 0, 12 and 24, a little above the road so that the
        // boards can turn.
        pivot->transform().setLocalPosition(Vec3(0, 0.3f, 12.0f * static_cast<float>(i)));
        pivot->transform().setLocalEulerAngles(Vec3(0, 0, 90)); // lying outwards, off the road
        dangerBlock("Board", &pivot->transform(), Vec3(1.2f, len, 3), Vec3(0, len * 0.5f, 0));
        *slots[i] = &pivot->transform();
    }
    h->obj1RotZ = targets.x;
    h->obj2RotZ = targets.y;
    h->obj3RotZ = targets.z;
    // Covers the side the boards turn to: x from -1 to 9, y from 0 to 8 and z from -2 to 26. The
    // boards are 3 deep, so the first and the last keep half a unit to spare; at rest they lie
    // towards -x, mostly outside it.
    zone(piece, Vec3(len * 0.5f, len * 0.5f, 12), Vec3(len + 2, len, 28));
    return piece;
}

GameObject* buildLeapingLand(const PieceArgs& a) {
    GameObject* piece = GameObject::create("LeapingLand");
    const float side = a.number("sideX");
    // The length comes from the trigger's own constant, so the ground and the script's leap stay
    // in step when it changes.
    const float len = landTrigger::leap;
    auto ground = plain(palette::grass);
    // One unit thick around y = -1.5, the ground has its top at y = -1, just under the level of
    // the road. It begins at the piece's origin and runs forward.
    shape("Ground", Meshes::box(Vec3(40, 1, len)), ground, &piece->transform(), Vec3(side, -1.5f, len * 0.5f));
    auto crown = glow(palette::leaf, palette::leaf, 0.2f);
    for (int i = 0; i < 6; ++i) {
        // Six bushes at z = 25, 75 and so on to 275, standing in turn 8 units to one side and the
        // other of the land's middle line.
        const float z = 25.0f + 50.0f * static_cast<float>(i);
        const float x = side + (i % 2 ? 8.0f : -8.0f);
        shape("Bush", Meshes::sphere(3.5f, 16, 10), crown, &piece->transform(), Vec3(x, 1.5f, z));
    }
    // Half-way along the land, so a top has passed the first half of it when it enters the volume.
    roadVolume("Untagged", &piece->transform(), len * 0.5f)->addComponent<landTrigger>();
    return piece;
}

GameObject* buildLampRow(const PieceArgs& a) {
    // Only the first post of the row shows; the others are there for the
    // group's shape and are switched off before the first frame.
    GameObject* piece = GameObject::create("LampRow");
    // The first post is the piece's own mesh and not a child, which sets it apart from the rest of
    // the row.
    piece->addComponent<MeshRenderer>(bevelledPost(0.5f, 6), plain(palette::steel));
    const int n = a.integer("lamps");
    // Counts from 1 because the piece itself is the first lamp. Five lamps give children at z =
    // 20, 40, 60 and 80; one lamp gives none.
    for (int i = 1; i < n; ++i) {
        GameObject* lamp = shape("Lamp", bevelledPost(0.5f, 6), plain(palette::steel), &piece->transform(),
                                 Vec3(0, 0, 20.0f * static_cast<float>(i)));
        // The light hangs from its post, so switching the post off takes the light with it.
        shape("Light", Meshes::sphere(0.8f, 12, 8), glow(palette::gold, palette::gold, 1.0f), &lamp->transform(),
              Vec3(0, 6.5f, 0));
    }
    piece->addComponent<MeshOffInHeirarchy>();
    return piece;
}

std::shared_ptr<AnimationClip> signClip(const char* name, float length, int axis, float degrees) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    // The track finds its object by name, so the sign must have a child called "Board". Just the
    // rotation slot is filled; the two null slots leave the other channels alone. The axis and the
    // angle are captured by value because the clip outlives this call.
    c->tracks.push_back({"Board", nullptr,
                         [axis, degrees](float t) {
                             // Half a sine wave: no turn at t = 0, the full angle at t = 0.5 and
                             // none again at t = 1, so the board ends as it began. With 70 degrees
                             // it tilts to 70 and back.
                             const float a = std::sin(t * math::pi) * degrees;
                             // Axis 0 tilts about x and axis 1 turns about y by twice the angle;
                             // another value leaves the board still.
                             return math::euler(axis == 0 ? a : 0, axis == 1 ? a * 2 : 0, 0);
                         },
                         nullptr});
    return c;
}

GameObject* buildEventSign(const PieceArgs& a) {
    GameObject* piece = GameObject::create("EventSign");
    const float x = a.number("signX");
    auto frame = plain(palette::steel);
    shape("Post", bevelledPost(0.6f, 11), frame, &piece->transform(), Vec3(x, 0, 0));
    // The board, the animation and the sparks belong to this object, which is the event's target.
    // The post hangs from the piece instead, so it stays when something is done to the sign.
    GameObject* sign = GameObject::create("Sign", &piece->transform());
    sign->transform().setLocalPosition(Vec3(x, 11, 0));
    GameObject* board =
        shape("Board", Meshes::box(Vec3(7, 3.5f, 0.4f)), glow(palette::pink, palette::pink, 0.6f), &sign->transform());
    board->transform().setLocalPosition(Vec3(0, 0, 0));
    auto* anim = sign->addComponent<Animation>();
    anim->playAutomatically = false;
    anim->addClip(signClip("Take 001", 1.2f, 0, 70));
    // Neither starts by itself: automatic play is off and the component is disabled, so the clip
    // waits for the event.
    anim->setEnabled(false);
    // A burst of sparks switched on by the event, gone three seconds later.
    GameObject* sparks = GameObject::create("Sparks", &sign->transform());
    auto* ps = sparks->addComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 1;
    ps->rateOverTime = 0;
    // With a rate of zero the sparks come from this one burst of 50 at the start, which is also
    // exactly what maxParticles allows.
    ps->bursts = {{0.0f, 50}};
    ps->shape = EmitShape::Sphere;
    ps->radius = 1.5f;
    ps->startSpeed = {5, 11};
    ps->startSize = {0.25f, 0.5f};
    ps->startLifetime = {0.5f, 1.0f};
    ps->startColor = palette::gold;
    ps->colorAtEnd = Color(1, 0.3f, 0.7f, 0);
    ps->glow = 0.8f;
    ps->maxParticles = 50;
    sparks->addComponent<KillParticleEffect>();
    // Switched off last, once fully set up, so that nothing is emitted before the event turns it
    // on through particelEffect.
    sparks->setActive(false);

    auto* e = roadVolume("Untagged", &piece->transform(), -a.number("lead"))->addComponent<TriggerEvent>();
    // The number is cast unchecked; the field's rule keeps it within 0 to 3, and that range has to
    // follow the enum when a feature is added.
    e->selectFeature = static_cast<SelectFeature>(a.integer("selectFeature"));
    e->target = &sign->transform();
    e->cameraShake = a.flag("cameraShake");
    e->shakedelay = a.number("shakedelay");
    e->_hideObject.hide_delay = a.number("hide_delay");
    e->_particleEffect.particelEffect = sparks;
    e->_particleEffect.particleDelay = a.number("particleDelay");
    if (e->selectFeature == SelectFeature::addPhysics) {
        // Crates on a shelf by the sign, loosed by the event.
        shape("Shelf", Meshes::box(Vec3(8, 0.6f, 4)), frame, &piece->transform(), Vec3(x, 8, 3));
        for (int i = 0; i < 3; ++i) {
            // Three crates 2.5 apart and 2.2 wide leave gaps of 0.3. The shelf's top is at 8 + 0.3
            // = 8.3, and a crate centred at 9.4 has its bottom at 8.3 too, so they rest on it
            // without a drop.
            GameObject* crate = shape("Crate", Meshes::box(Vec3(2.2f)), glow(palette::gold, palette::gold, 0.2f),
                                      &piece->transform(), Vec3(x - 2.5f + 2.5f * static_cast<float>(i), 9.4f, 3));
            crate->addComponent<BoxCollider>()->setSize(Vec3(2.2f));
            // A crate gets a collider here but no body; the list hands it to the event, which is
            // to loose it after physicsDelay.
            e->_applyPhysics.physicsObjects.emplace_back(crate);
        }
        e->_applyPhysics.physicsDelay = a.number("physicsDelay");
    }
    return piece;
}

GameObject* buildFlipCard(const PieceArgs& a) {
    GameObject* piece = GameObject::create("FlipCard");
    const float x = a.number("cardX");
    GameObject* card = GameObject::create("Card", &piece->transform());
    card->transform().setLocalPosition(Vec3(x, 0, 0));
    shape("Board", Meshes::box(Vec3(6, 9, 0.3f)), glow(palette::card, palette::gold, 0.15f), &card->transform(),
          Vec3(0, 5.5f, 0));
    shape("Suit", Meshes::sphere(1.4f, 16, 10), glow(palette::danger, palette::danger, 0.7f), &card->transform(),
          Vec3(0, 5.5f, 0.3f));
    auto* anim = card->addComponent<Animation>();
    anim->playAutomatically = false;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "CardAnim";
    clip->length = 0.8f;
    // Board and suit are separate children and need a track each. A full turn of 360 degrees
    // brings both back to where they started, so the card shows no jump at the end.
    clip->tracks.push_back({"Board", nullptr, [](float t) { return math::euler(0, 360 * t, 0); }, nullptr});
    clip->tracks.push_back({"Suit", nullptr, [](float t) { return math::euler(0, 360 * t, 0); }, nullptr});
    anim->addClip(clip);
    // The volume holds the card, the object with the Animation on it, because the clip's tracks
    // look for their children below that object.
    roadVolume("Untagged", &piece->transform(), -a.number("lead"))->addComponent<TriggerAnimationScript>()->animObject =
        card;
    return piece;
}

GameObject* buildSpinner(const PieceArgs& a) {
    GameObject* piece = GameObject::create("Spinner");
    // The script sits on the root, so the rays and the hub turn as one body. The piece has no
    // deadly part and no zone: it is there to be looked at.
    auto* s = piece->addComponent<AxisRotationScript>();
    s->rotateInX = a.flag("rotateInX");
    s->rotateInY = a.flag("rotateInY");
    s->rotateInZ = a.flag("rotateInZ");
    s->clockWiseDirection = a.flag("clockWiseDirection");
    s->antiClockWiseDirection = a.flag("antiClockWiseDirection");
    s->rotateSpeed = a.number("rotateSpeed");
    s->rotateAngle = a.number("rotateAngle");
    auto star = glow(palette::gold, palette::gold, 0.7f);
    // Each bar runs through the centre, so four of them at 0, 45, 90 and 135 degrees make a star
    // of eight points. A fifth at 180 would cover the first.
    for (int i = 0; i < 4; ++i)
        shape("Ray", Meshes::box(Vec3(0.8f, 7, 0.8f)), star, &piece->transform())
            ->transform()
            .setLocalEulerAngles(Vec3(0, 0, 45.0f * i));
    // The torus lies flat around y as it is made; the turn about x stands it up to face the same
    // way as the star.
    shape("Hub", Meshes::torus(1.6f, 0.4f, 24, 8), glow(palette::pink, palette::pink, 0.8f), &piece->transform())
        ->transform()
        .setLocalEulerAngles(Vec3(90, 0, 0));
    return piece;
}

GameObject* buildRoadSet(const PieceArgs& a) {
    GameObject* piece = GameObject::create("RoadSet");
    auto* s = piece->addComponent<SetSpawner>();
    // The same value spaces the laid roads and gives their length, so that consecutive pieces meet
    // without a gap or an overlap.
    s->spawnDist = a.number("spawnDist");
    s->noOfRoadsRequired = a.integer("noOfRoadsRequired");
    s->RoadParent = &piece->transform();
    // The pieces' own centre is mid-length: shift each so it starts where it is laid.
    const float len = s->spawnDist;
    // Builders the spawner can call again and again, each call making a new road. They capture the
    // length by value, since they outlive both this call and its arguments.
    s->roads = {[len] {
                    GameObject* holder = GameObject::create("LaidRoad");
                    GameObject* road = buildRoadPiece(len);
                    road->transform().setParent(&holder->transform(), false);
                    // With a length of 487 the road's centre moves to z = 243.5, so it covers 0 to
                    // 487 ahead of the holder. The shift needs the holder in between, as the
                    // holder is the object that gets placed.
                    road->transform().setLocalPosition(Vec3(0, 0, len * 0.5f));
                    return holder;
                },
                [len] {
                    GameObject* holder = GameObject::create("LaidRoadStriped");
                    GameObject* road = buildRoadPiece(len);
                    road->transform().setParent(&holder->transform(), false);
                    road->transform().setLocalPosition(Vec3(0, 0, len * 0.5f));
                    return holder;
                }};
    return piece;
}

GameObject* buildScoreCircles(const PieceArgs& a) {
    GameObject* piece = GameObject::create("ScoreCircles");
    auto* s = piece->addComponent<collectableSpawner>();
    const float height = a.number("height");
    // The height is copied into the builder, which runs after the arguments have gone.
    s->scoreCircleTemplate = [height] { return buildRingGroup(1, 12, height); };
    const int n = a.integer("count");
    for (int i = 0; i < n; ++i) {
        GameObject* p = GameObject::create("SpawnPoint", &piece->transform());
        // The points are bare markers in a line along the road: a count of 5 and a spacing of 14
        // give z = 0, 14, 28, 42 and 56.
        p->transform().setLocalPosition(Vec3(0, 0, a.number("spacing") * static_cast<float>(i)));
        s->spawnPoint.emplace_back(&p->transform());
    }
    return piece;
}

} // namespace

// Ties a piece's name to its field rules and its builder, and for some pieces to a cost worked out
// from the fields. The builders ask for fields by the same strings, so a rule and its builder must
// be renamed together.
void registerEventPieces() {
    PieceCatalog::add({"horrorTrees",
                       {lead(150), integer("trees", 1, 6, 2), number("spacing", 2, 30, 9), number("height", 0, 200, 40),
                        number("yRange", -1000, 1000, 0), number("endTime", 0.05, 30, 1)},
                       buildHorrorTrees,
                       [](const PieceArgs& a) {
                           // Follows what the builder makes: the piece and its volume, then five
                           // objects to a tree, and one collider for the volume plus one for each
                           // trunk. Two trees give 12 and 3.
                           return PieceCost{2 + 5 * a.integer("trees"), 1 + a.integer("trees"), 0};
                       }});
    PieceCatalog::add(
        {"slidingDoors", {number("scaleX", 1, 14, 6), number("endTime", 0.05, 30, 1)}, buildSlidingDoors});
    PieceCatalog::add({"spawnedObstacle",
                       {FieldRule{"ZSpacing", FieldType::Vector3, false, -1000, 1000, J::array({0, 15, 90})},
                        flag("DropEffect", true), flag("RotateObjFlag", true), number("rotationY", -360, 360, 180)},
                       buildSpawnedObstacle});
    PieceCatalog::add({"thrower", {}, buildThrower});
    PieceCatalog::add({"cameraSway", {number("time", 0, 5, 0.4)}, buildCameraSway});
    PieceCatalog::add({"cardFan",
                       {flag("leftToRight", true), flag("rightToLeft", false), number("RotationSpeed", 0, 60, 2),
                        number("cardLength", 2, 20, 9)},
                       buildCardFan});
    PieceCatalog::add({"turningPanels",
                       {lead(160), number("RotationSpeed", 0, 60, 2),
                        FieldRule{"angles", FieldType::Vector3, false, -180, 180, J::array({-60, -75, -60})}},
                       buildTurningPanels});
    PieceCatalog::add({"leapingLand", {number("sideX", -1000, 1000, -40)}, buildLeapingLand});
    PieceCatalog::add({"lampRow", {integer("lamps", 1, 50, 5)}, buildLampRow, [](const PieceArgs& a) {
                           return PieceCost{1 + 2 * a.integer("lamps"), 0, 0};
                       }});
    PieceCatalog::add({"eventSign",
                       {lead(60), integer("selectFeature", 0, 3, 0), number("signX", -40, 40, 0),
                        flag("cameraShake", false), number("shakedelay", 0, 30, 0), number("hide_delay", 0, 30, 0.3),
                        number("particleDelay", 0, 30, 0.2), number("physicsDelay", 0, 30, 0.5)},
                       buildEventSign});
    PieceCatalog::add({"flipCard", {lead(40), number("cardX", -40, 40, -20)}, buildFlipCard});
    PieceCatalog::add({"spinner",
                       {flag("rotateInX", false), flag("rotateInY", false), flag("rotateInZ", true),
                        flag("clockWiseDirection", true), flag("antiClockWiseDirection", false),
                        number("rotateSpeed", 0, 60, 3), number("rotateAngle", -3600, 3600, 90)},
                       buildSpinner});
    PieceCatalog::add(
        {"roadSet", {integer("noOfRoadsRequired", 0, 50, 2), number("spawnDist", 10, 5000, 487)}, buildRoadSet});
    PieceCatalog::add({"scoreCircles",
                       {integer("count", 1, 50, 5), number("spacing", 2, 100, 14), number("height", 0, 80, 1.5)},
                       buildScoreCircles,
                       [](const PieceArgs& a) {
                           // Counts the piece and its spawn points; the circles the template makes
                           // later are not in it.
                           return PieceCost{1 + a.integer("count"), 0, 0};
                       }});
}

} // namespace spin
