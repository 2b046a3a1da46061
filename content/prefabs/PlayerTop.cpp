#include "content/prefabs/PlayerTop.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/MeshObjects.h"
#include "content/prefabs/PlayerRaceParts.h"
#include "content/prefabs/TrackPieces.h"
#include "core/AutomatedBikeMovementScript.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/TextMesh.h"
#include "player/CharacterCollision.h"
#include "player/LattuCollision.h"
#include "player/LattuFlickeringEffect.h"
#include "player/LattuPlayerDeathEffect.h"
#include "player/LattuPlayerRot.h"
#include "player/MovementController.h"
#include "player/NamePlateKeeper.h"
#include "player/WheelCollision.h"
#include "track/SartingRoadsLooper.h"

namespace spin {
namespace {

constexpr float topHeight = 3.0f;    // tip to crown, matching the sphere's diameter
constexpr float topWidth = 3.4f;     // across the rim
constexpr float crownHeight = 0.83f; // top of the knob on the crown, as a share of topHeight
constexpr float riderBase = crownHeight * topHeight - topHeight * 0.5f; // the rider's feet (root space)

MaterialHandle glowing(Color base, Color glow, float strength) {
    auto m = std::make_shared<Material>(base, "Glow");
    m->glowColor = Color(glow.r, glow.g, glow.b, strength);
    return m;
}

Color darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The rider: boots, legs, suit, arms, head with a helmet and visor. Built
// around its feet at the origin, about 2.2 units tall.
void buildRiderFigure(Transform* parent, const PlayerLook& look) {
    auto suit = content::solid(look.rider, "Suit");
    auto dark = content::solid(darker(look.rider, 0.45f), "SuitDark");
    auto skin = content::solid(Color(1.0f, 0.8f, 0.62f, 1), "Skin");
    auto helmet = content::solid(look.body, "Helmet");
    auto visor = glowing(Color(0.1f, 0.1f, 0.15f, 1), look.rim, 0.8f);

    auto leg = Meshes::cylinder(0.13f, 0.7f, 12);
    content::meshObject("LegL", leg, dark, parent, Vec3(-0.17f, 0.35f, 0));
    content::meshObject("LegR", leg, dark, parent, Vec3(0.17f, 0.35f, 0));
    content::meshObject("Torso", Meshes::cylinder(0.32f, 0.75f, 16), suit, parent, Vec3(0, 1.05f, 0));
    content::meshObject("Belt", Meshes::torus(0.32f, 0.05f, 20, 8), glowing(look.rim, look.rim, 0.9f), parent,
                        Vec3(0, 0.72f, 0));
    auto arm = Meshes::cylinder(0.09f, 0.62f, 10);
    GameObject* armL = content::meshObject("ArmL", arm, suit, parent, Vec3(-0.42f, 1.08f, 0.1f));
    armL->transform().setLocalEulerAngles(Vec3(-35, 0, -25));
    GameObject* armR = content::meshObject("ArmR", arm, suit, parent, Vec3(0.42f, 1.08f, 0.1f));
    armR->transform().setLocalEulerAngles(Vec3(-35, 0, 25));
    auto fist = Meshes::sphere(0.11f, 10, 8);
    content::meshObject("FistL", fist, skin, parent, Vec3(-0.55f, 0.86f, 0.32f));
    content::meshObject("FistR", fist, skin, parent, Vec3(0.55f, 0.86f, 0.32f));
    content::meshObject("Head", Meshes::sphere(0.27f, 18, 12), skin, parent, Vec3(0, 1.72f, 0));
    content::meshObject("Helmet", Meshes::sphere(0.31f, 18, 12), helmet, parent, Vec3(0, 1.8f, -0.03f));
    GameObject* v =
        content::meshObject("Visor", Meshes::box(Vec3(0.44f, 0.12f, 0.08f)), visor, parent, Vec3(0, 1.76f, 0.27f));
    v->transform().setLocalEulerAngles(Vec3(8, 0, 0));
}

// A top one unit tall on its tip, with a low knob on the crown for the rider
// to stand on, painted in bands by vertex colour (tip and knob, body, rim).
MeshHandle turnedBody(const PlayerLook& look) {
    const std::vector<Vec2> classic = {
        {0.00f, 0.00f},  {0.04f, 0.02f}, {0.06f, 0.06f},  {0.30f, 0.30f},       {0.46f, 0.42f},
        {0.50f, 0.46f},  {0.50f, 0.54f}, {0.46f, 0.58f},  {0.36f, 0.66f},       {0.20f, 0.72f},
        {0.11f, 0.745f}, {0.13f, 0.79f}, {0.11f, 0.825f}, {0.00f, crownHeight},
    };
    auto mesh = Meshes::lathe(look.profile.empty() ? classic : look.profile, 40, 40);
    mesh->name = "PlayerTop";
    const Color knob(0.96f, 0.96f, 1.0f, 1);
    mesh->colors.resize(mesh->positions.size());
    // The lathe emits each profile segment as a pair of rings: painting a pair
    // by its middle height keeps the bands sharp.
    for (std::size_t i = 0; i + 1 < mesh->positions.size(); i += 2) {
        const float y = (mesh->positions[i].y + mesh->positions[i + 1].y) * 0.5f;
        const Color c = y < 0.04f || y > 0.735f ? knob : (y > 0.44f && y < 0.56f ? look.rim : look.body);
        mesh->colors[i] = mesh->colors[i + 1] = c.vec();
    }
    return mesh;
}

// The turned body with its glowing rim and studs, standing on its tip at the origin.
void buildTopBody(Transform* spinner, const PlayerLook& look) {
    auto bodyMat = std::make_shared<Material>(Color::white(), "TopBody");
    bodyMat->specular = 0.6f;
    bodyMat->shininess = 40;
    GameObject* body = content::meshObject("TopBody", turnedBody(look), bodyMat, spinner);
    body->transform().setLocalScale(Vec3(topWidth, topHeight, topWidth));

    auto rimGlow = glowing(look.rim, look.rim, 1.0f);
    content::meshObject("Rim", Meshes::torus(topWidth * 0.5f, 0.09f, 40, 8), rimGlow, spinner,
                        Vec3(0, topHeight * 0.5f, 0));
    // Studs around the rim make the spin visible.
    auto stud = Meshes::sphere(0.16f, 10, 8);
    auto studMat = glowing(Color::white(), Color::white(), 0.7f);
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * math::pi / 3.0f;
        content::meshObject("Stud", stud, studMat, spinner,
                            Vec3(std::cos(a) * topWidth * 0.47f, topHeight * 0.56f, std::sin(a) * topWidth * 0.47f));
    }
}

// Points of the body's hull in the body model's space (the tip at y = -1.5).
std::vector<Vec3> bodyHull() {
    std::vector<Vec3> pts;
    const float rings[][2] = {{0.05f, -1.5f}, {0.9f, -0.6f}, {1.7f, 0.0f}, {1.2f, 0.6f}, {0.25f, 1.5f}};
    for (auto& ring : rings)
        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * math::pi / 6.0f;
            pts.emplace_back(std::cos(a) * ring[0], ring[1], std::sin(a) * ring[0]);
        }
    return pts;
}

// "dropEffectBike": the body squashes on a landing and springs back; "stillBike": at rest.
std::shared_ptr<const AnimatorController> bodyStates() {
    auto drop = std::make_shared<AnimationClip>();
    drop->name = "dropEffectBike";
    drop->length = 0.6f;
    drop->tracks.push_back({"", nullptr, nullptr, [](float t) {
                                const float squash = std::sin(t * math::pi) * std::exp(-2.0f * t);
                                return Vec3(1 + 0.25f * squash, 1 - 0.3f * squash, 1 + 0.25f * squash);
                            }});
    auto still = std::make_shared<AnimationClip>();
    still->name = "stillBike";
    still->length = 1.0f;
    still->wrapMode = WrapMode::Loop;
    still->tracks.push_back({"", nullptr, nullptr, [](float) { return Vec3(1); }});
    auto controller = std::make_shared<AnimatorController>();
    controller->states.push_back({"stillBike", still, 1});
    controller->states.push_back({"dropEffectBike", drop, 1});
    return controller;
}

// "HandAnim": a push forward and back again, on a loop.
ClipHandle handClip(Vec3 rest) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "HandAnim";
    clip->length = 1.0f;
    clip->wrapMode = WrapMode::Loop;
    clip->tracks.push_back({"",
                            [rest](float t) {
                                const float push = 0.5f - 0.5f * std::cos(t * 2 * math::pi);
                                return rest + Vec3(0, 0, 1.1f * push);
                            },
                            [](float t) { return math::euler(-20.0f * std::sin(t * 2 * math::pi), 0, 0); }, nullptr});
    return clip;
}

// A finger or a thumb: a rounded rod standing on y = 0, `length` tall.
MeshHandle fingerMesh(float radius, float length) {
    std::vector<Vec2> profile;
    constexpr int capSteps = 5;
    for (int i = 0; i <= capSteps; ++i) { // the rounded base
        const float a = -0.5f * math::pi + 0.5f * math::pi * static_cast<float>(i) / capSteps;
        profile.emplace_back(radius * std::cos(a), radius + radius * std::sin(a));
    }
    for (int i = 1; i <= capSteps; ++i) { // the rounded tip
        const float a = 0.5f * math::pi * static_cast<float>(i) / capSteps;
        profile.emplace_back(radius * std::cos(a), length - radius + radius * std::sin(a));
    }
    return Meshes::lathe(profile, 14, 60);
}

// The glove's rolled cuff: a short flared ring, open at both ends.
MeshHandle cuffMesh() {
    const std::vector<Vec2> profile = {{0.34f, 0.0f},  {0.44f, 0.04f}, {0.49f, 0.14f},
                                       {0.47f, 0.26f}, {0.40f, 0.32f}, {0.33f, 0.30f}};
    return Meshes::lathe(profile, 24, 60);
}

// A white cartoon glove pushing the top forward: the palm faces the top (+z),
// the fingers stand up with the thumb on the inside, the back (toward the
// camera) carries three seams, and the rolled cuff sits at the wrist.
void buildGlove(Transform* hand, float side) {
    auto glove = content::solid(Color(1, 1, 1, 1), "Glove");
    auto seam = content::solid(Color(0.16f, 0.12f, 0.22f, 1), "GloveSeam");
    auto cuff = content::solid(Color(0.96f, 0.94f, 0.98f, 1), "GloveCuff");

    GameObject* shape = GameObject::create("Glove", hand);
    shape->transform().setLocalEulerAngles(Vec3(-15, side * -12.0f, side * 8.0f)); // leaning into the push
    Transform* g = &shape->transform();

    GameObject* palm = content::meshObject("Palm", Meshes::sphere(0.5f, 20, 14), glove, g);
    palm->transform().setLocalScale(Vec3(0.92f, 0.9f, 0.5f));

    struct Finger {
        float x, length, tilt;
    };
    // Outside to inside; the middle fingers are the longest.
    const Finger fingers[] = {{0.31f, 0.46f, 12}, {0.105f, 0.58f, 3}, {-0.105f, 0.6f, -3}, {-0.31f, 0.5f, -10}};
    auto fingerBody = [&](const Finger& f) { return fingerMesh(f.x * f.x > 0.05f ? 0.115f : 0.125f, f.length); };
    int i = 0;
    for (const Finger& f : fingers) {
        const std::string name = "Finger" + std::to_string(i++);
        GameObject* finger = content::meshObject(name, fingerBody(f), glove, g, Vec3(side * f.x, 0.22f, 0.04f));
        finger->transform().setLocalEulerAngles(Vec3(12, 0, -side * f.tilt)); // curled a little toward the top
    }
    GameObject* thumb =
        content::meshObject("Thumb", fingerMesh(0.13f, 0.5f), glove, g, Vec3(-side * 0.36f, -0.12f, 0.08f));
    thumb->transform().setLocalEulerAngles(Vec3(20, 0, side * 55.0f));

    for (int s = -1; s <= 1; ++s) {
        GameObject* line = content::meshObject("Seam", Meshes::box(Vec3(0.045f, 0.42f, 0.03f)), seam, g,
                                               Vec3(static_cast<float>(s) * 0.19f, 0.06f, -0.245f));
        line->transform().setLocalEulerAngles(Vec3(0, 0, static_cast<float>(s) * -6.0f));
    }
    GameObject* rim = content::meshObject("Cuff", cuffMesh(), cuff, g, Vec3(0, -0.72f, -0.02f));
    rim->transform().setLocalEulerAngles(Vec3(-10, 0, 0));
}

GameObject* buildHand(const char* name, Vec3 rest, float side) {
    GameObject* hand = GameObject::create(name);
    hand->transform().setLocalPosition(rest);
    buildGlove(&hand->transform(), side);
    auto* clipPlayer = hand->addComponent<Animation>();
    clipPlayer->clip = handClip(rest);
    clipPlayer->addClip(clipPlayer->clip);
    clipPlayer->playAutomatically = true;
    return hand;
}

GameObject* buildHandParticles(Color colour) {
    GameObject* g = GameObject::create("HandParticles");
    g->transform().setLocalPosition(Vec3(0, 0.2f, -2.2f));
    g->transform().setLocalEulerAngles(Vec3(0, 180, 0));
    auto* ps = g->addComponent<ParticleSystem>();
    ps->startLifetime = MinMax(0.3f, 0.6f);
    ps->startSpeed = MinMax(3, 7);
    ps->startSize = MinMax(0.15f, 0.35f);
    ps->startColor = colour;
    ps->colorAtEnd = Color(1, 1, 1, 0);
    ps->sizeAtEnd = 0.2f;
    ps->rateOverTime = 60;
    ps->angle = 35;
    ps->radius = 0.6f;
    ps->maxParticles = 120;
    ps->blend = BlendMode::Additive;
    ps->glow = 0.8f;
    return g;
}

GameObject* buildNamePlate(const char* text, Color colour) {
    GameObject* g = GameObject::create("NamePlate");
    g->transform().setLocalPosition(Vec3(0, riderBase + 2.9f, 0));
    auto* label = g->addComponent<TextMesh>();
    label->text = text;
    label->fontSize = 40;
    label->characterSize = 0.12f;
    label->color = colour;
    return g;
}

} // namespace

GameObject* buildPlayerTop(const PlayerLook& look) {
    GameObject* root = GameObject::create("PlayerTop");
    root->tag = "Player";
    Transform* rt = &root->transform();

    auto* body = root->addComponent<Rigidbody>();
    body->setMass(playerTopMass);
    // The top's lean is eased by its controller, not by rolling contact.
    body->setConstraints(FreezeRotation);
    body->setCollisionDetection(CollisionDetection::Continuous);
    root->addComponent<SphereCollider>()->setRadius(playerTopRadius);

    // The tip reaches just below the sphere, so low deadly things meet it first.
    GameObject* tip = GameObject::create("Tip", rt);
    auto* tipVolume = tip->addComponent<SphereCollider>();
    tipVolume->setRadius(0.45f);
    tipVolume->setCenter(Vec3(0, -1.2f, 0));
    tipVolume->setIsTrigger(true);
    tip->addComponent<WheelCollision>();

    GameObject* bike = GameObject::create("Bike", rt);
    auto* animator = bike->addComponent<Animator>();
    animator->controller = bodyStates();
    auto* hull = bike->addComponent<MeshCollider>();
    hull->setPoints(bodyHull());
    hull->setEnabled(false);

    GameObject* spinner = GameObject::create("Spinner", &bike->transform());
    spinner->transform().setLocalPosition(Vec3(0, -topHeight * 0.5f, 0));
    buildTopBody(&spinner->transform(), look);
    auto* flicker = spinner->addComponent<LattuFlickeringEffect>();
    flicker->isOpponent = false;
    spinner->addComponent<LattuPlayerDeathEffect>()->setEnabled(false);

    // The rider stands on the crown; its volume touching anything tagged
    // "ground" or "dead" (the top fell over, or ran into something tall) kills.
    GameObject* character = GameObject::create("Character", &bike->transform());
    character->transform().setLocalPosition(Vec3(0, riderBase, 0));
    buildRiderFigure(&character->transform(), look);
    auto* riderVolume = character->addComponent<SphereCollider>();
    riderVolume->setRadius(0.6f);
    riderVolume->setCenter(Vec3(0, 1.35f, 0));
    riderVolume->setIsTrigger(true);
    character->addComponent<CharacterCollision>();

    GameObject* dummy = GameObject::create("Dummy", rt);
    dummy->transform().setLocalPosition(Vec3(0, riderBase + 0.3f, 0));
    buildRiderFigure(&dummy->transform(), look);
    auto* dummyBody = dummy->addComponent<Rigidbody>();
    dummyBody->setMass(1);
    auto* dummyShape = dummy->addComponent<SphereCollider>();
    dummyShape->setRadius(0.55f);
    dummyShape->setCenter(Vec3(0, 0.9f, 0));
    dummy->setActive(false);

    GameObject* handL = buildHand("HandLeft", Vec3(-1.6f, 0.2f, -2.6f), -1);
    handL->transform().setParent(rt, false);
    GameObject* handR = buildHand("HandRight", Vec3(1.6f, 0.2f, -2.6f), 1);
    handR->transform().setParent(rt, false);
    GameObject* particles = buildHandParticles(look.rim);
    particles->transform().setParent(rt, false);
    GameObject* plate = buildNamePlate("YOU", look.rider);
    plate->transform().setParent(rt, false);
    addPlayerRaceParts(*root, *plate, spinner->transform());

    auto* mc = root->addComponent<MovementController>();
    mc->character = character;
    mc->dummy = dummy;
    mc->bike = bike;
    mc->bikeAnimator = animator;
    mc->animObject = handL;
    mc->animObject2 = handR;
    mc->namePosPlane = plate;
    mc->handAnimParticle = particles;
    mc->scoreEffect = [] { return buildScoreEffect(); };
    auto* keeper = root->addComponent<NamePlateKeeper>();
    keeper->plate = plate;
    keeper->top = mc;

    root->addComponent<LattuCollision>();
    root->addComponent<LattuPlayerRot>()->lattuObj = &spinner->transform();
    root->addComponent<SartingRoadsLooper>();
    root->addComponent<AutomatedBikeMovementScript>();
    return root;
}

} // namespace spin
