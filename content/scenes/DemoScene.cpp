/*
 * Builds a showcase scene from code in one pass: buildScene sets the global fog and ambient light,
 * adds camera and sun, then calls the helpers for road, props, tops and screen texts. After that,
 * motion comes from components: DemoSpinner turns and weaves objects, GlowPulse varies a glow, an
 * Animation swings the hammer and a ParticleSystem throws sparks. Nothing travels along the road
 * and the screen texts keep their first values. DemoSpinner and GlowPulse read the shared
 * Time::time, so objects given equal rates stay in step without knowing of each other.
 */
#include "content/scenes/DemoScene.h"

#include <cmath>

#include "content/prefabs/MeshObjects.h"
#include "content/prefabs/TopMeshes.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"

namespace spin::demo {
namespace {
using namespace content;

// The road's centre is put at z = 400 / 2 - 20 = 180, so it runs from z = -20, behind the camera,
// to z = 380.
constexpr float roadLength = 400;
constexpr float roadWidth = 7;

// Spins an object about its up axis and, optionally, weaves it across the road.
class DemoSpinner : public Component {
public:
    float degreesPerSecond = 720;
    float weave = 0;     // sideways amplitude
    float weaveRate = 1; // radians per second
    // Follows the same sine as the weave, so the lean is greatest at the ends of the sideways path
    // and zero in the middle.
    float tilt = 0;      // lean of the spin axis, degrees
    // Takes the pose at start as the rest pose. Position and rotation must be set before this
    // runs, because update() rewrites both from these copies each frame and a later change to
    // either would be lost.
    void start() override {
        base_ = transform().localPosition();
        baseRotation_ = transform().localRotation();
    }
    void update() override {
        angle_ += degreesPerSecond * Time::deltaTime;
        // Uses the absolute time, not a sum kept per object: two spinners with equal weave and
        // weaveRate have the same offset in every frame. The name plates depend on this.
        const float s = std::sin(Time::time * weaveRate);
        transform().setLocalPosition(base_ + Vec3(weave * s, 0, 0));
        // Read from the right: first the spin about the object's own up axis, then the rest
        // rotation, then the lean in the parent's space. With the spin on the left of
        // baseRotation_, a ring stood up by 90 degrees would tumble about the vertical instead of
        // turning about its own axis.
        transform().setLocalRotation(math::euler(0, 0, tilt * s) * baseRotation_ * math::euler(0, angle_, 0));
    }

private:
    Vec3 base_{0};
    Quat baseRotation_{1, 0, 0, 0};
    float angle_ = 0;
};

// Pulses a material's glow colour between dark and full.
class GlowPulse : public Component {
public:
    Color glow{1, 0.9f, 0.2f, 1};
    float rate = 3;
    void update() override {
        if (auto* r = gameObject().getComponent<MeshRenderer>()) {
            // The sine makes k run from 0.55 - 0.45 = 0.1 to 0.55 + 0.45 = 1, so the glow never
            // goes out fully. At rate 3 one pulse takes 2 * pi / 3, about 2.1 seconds.
            const float k = 0.55f + 0.45f * std::sin(Time::time * rate);
            // Only the alpha is scaled, so the hue stays the same. The material's glowColor is
            // replaced every frame; to change the colour, set glow on this component.
            r->material()->glowColor = Color(glow.r, glow.g, glow.b, glow.a * k);
        }
    }
};

// A line of screen text centred on the point `anchor` (fractions of the canvas).
Text* screenText(Canvas* canvas, const char* s, Vec2 anchor, Vec2 size, int fontSize, Color color) {
    // The text also serves as the object's name.
    auto* rt = RectTransform::create(s, &canvas->transform());
    rt->setAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    auto* t = rt->gameObject().addComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->wrap = false;
    return t;
}

void buildInterface() {
    Canvas* canvas = Canvas::create("HUD");
    // Level bar: a rounded-looking track with its fill, level numbers at both ends.
    auto* bar = RectTransform::create("LevelBar", &canvas->transform());
    bar->setAnchors({0.5f, 1}, {0.5f, 1});
    bar->setSizeDelta({620, 44});
    bar->setAnchoredPosition({0, -150});
    bar->gameObject().addComponent<Image>()->color = Color(0.1f, 0.12f, 0.2f, 0.55f);
    auto* fillRt = RectTransform::create("Fill", bar);
    fillRt->stretch();
    fillRt->setSizeDelta({-12, -12});
    auto* fill = fillRt->gameObject().addComponent<Image>();
    fill->color = Color(1.0f, 0.78f, 0.15f);
    fill->type = ImageType::Filled;
    fill->setFillAmount(0.42f);
    // The bar reaches 310 to each side of the centre. A label 120 wide centred at 380 starts at
    // 320, which leaves 10 units between bar and number.
    for (auto [label, x] : {std::pair{"01", -380.0f}, std::pair{"02", 380.0f}}) {
        Text* t = screenText(canvas, label, {0.5f, 1}, {120, 90}, 64, Color::white());
        t->rectTransform().setAnchoredPosition({x, -150});
        auto* o = t->gameObject().addComponent<Outline>();
        o->effectColor = Color(0.1f, 0.1f, 0.25f, 0.9f);
        o->effectDistance = {5, 5};
    }
    Text* score = screenText(canvas, "$1,250", {0.5f, 1}, {600, 120}, 96, Color::white());
    score->rectTransform().setAnchoredPosition({0, -290});
    auto* shadow = score->gameObject().addComponent<Shadow>();
    shadow->effectColor = Color(0.05f, 0.1f, 0.3f, 0.6f);
    shadow->effectDistance = {6, -6};
    Text* multiplier = screenText(canvas, "x3", {0.82f, 0.62f}, {240, 140}, 110, Color(1.0f, 0.55f, 0.2f));
    auto* o = multiplier->gameObject().addComponent<Outline>();
    o->effectColor = Color::white();
    o->effectDistance = {6, 6};
    Text* hint = screenText(canvas, "Drag to steer", {0.5f, 0}, {900, 100}, 64, Color(1, 1, 1, 0.9f));
    hint->rectTransform().setAnchoredPosition({0, 160});
}

// A name plate above a top, as the race shows them.
void namePlate(Transform* top, const char* name, Color color) {
    // The plate is a child, so it takes on any turn or scale of the transform passed in. Pass one
    // that does not spin, or the text turns with it.
    GameObject* plate = GameObject::create("NamePlate", top);
    plate->transform().setLocalPosition({0, 1.6f, 0});
    auto* tm = plate->addComponent<TextMesh>();
    tm->text = name;
    tm->fontSize = 40;
    tm->characterSize = 0.16f;
    tm->color = color;
}

// A clip over normalised time: the pivot swings 55 degrees each way about the road's axis.
ClipHandle hammerSwing() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "HammerSwing";
    clip->length = 1.4f;
    clip->wrapMode = WrapMode::PingPong;
    clip->tracks.push_back({"", nullptr,
                            [](float t) {
                                // Smoothstep: its slope is zero at t = 0 and t = 1, so the hammer
                                // slows to a stop at each end before PingPong sends it back. For t
                                // = 0.25 eased is 0.156 and the angle about -37.8 degrees; for t =
                                // 0.5 it hangs straight down.
                                const float eased = t * t * (3 - 2 * t);
                                return math::euler(0, 0, -55 + 110 * eased);
                            },
                            nullptr});
    return clip;
}

void buildRoad() {
    auto asphalt = solid(Color(0.26f, 0.28f, 0.36f), "Road");
    asphalt->specular = 0.1f;
    auto stripe = solid(Color(0.95f, 0.95f, 0.98f), "Stripe");
    auto rail = solid(Color(0.25f, 0.75f, 0.95f), "Rail");
    rail->glowColor = Color(0.1f, 0.6f, 1.0f, 0.35f);
    auto grass = solid(Color(0.35f, 0.72f, 0.45f), "Ground");
    grass->specular = 0;

    meshObject("Ground", Meshes::plane(600, 900), grass, nullptr, {0, -3, roadLength * 0.5f});
    // The box is 1 high and centred at y = -0.5, which puts the road surface at y = 0. The heights
    // of the other objects count from there.
    GameObject* road = meshObject("Road", Meshes::box({roadWidth, 1, roadLength}), asphalt, nullptr,
                                  {0, -0.5f, roadLength * 0.5f - 20});
    (void)road;
    auto stripeMesh = Meshes::box({0.18f, 0.02f, 2.5f});
    // Two rows at x = +-7/6 split the road into three equal lanes. The stripes are 0.02 high and
    // centred at 0.005, so their tops stand 0.015 above the asphalt and do not flicker against it.
    for (int i = 0; i < 70; ++i)
        for (float x : {-roadWidth / 6, roadWidth / 6})
            meshObject("Stripe", stripeMesh, stripe, nullptr, {x, 0.005f, -15.0f + static_cast<float>(i) * 6});
    auto railMesh = Meshes::box({0.35f, 0.5f, roadLength});
    // Half the rail's width is added to half the road's, so the inner face stands exactly on the
    // road's edge at 3.5 and the outer one at 3.85.
    for (float side : {-1.0f, 1.0f})
        meshObject("Rail", railMesh, rail, nullptr,
                   {side * (roadWidth * 0.5f + 0.175f), 0.25f, roadLength * 0.5f - 20});
}

// The look goes only into the mesh; the material stays white. Returns the top itself, not the
// plate's holder, so that a caller can attach things that spin with it.
GameObject* buildTop(const char* name, const TopLook& look, Vec3 at, float scale, float weave, bool plate = true) {
    auto paint = solid(Color::white(), name);
    paint->specular = 0.6f;
    paint->shininess = 40;
    GameObject* top = meshObject(name, topMesh(look), paint, nullptr, at);
    top->transform().setLocalScale(Vec3(scale));
    auto* spin = top->addComponent<DemoSpinner>();
    spin->weave = weave;
    // Ties the pace of the weave to the size: scale 1.2 gives 1.26 radians per second, about 5
    // seconds there and back.
    spin->weaveRate = 0.9f + scale * 0.3f;
    spin->tilt = 6;
    if (plate) {
        // The plate rides on a holder that does not spin with the top.
        GameObject* holder = GameObject::create(std::string(name) + " plate", nullptr);
        // Same start point, weave and weaveRate as the top, so the holder stays over it. These
        // values must be changed together, or the plate drifts away from its top.
        holder->transform().setPosition(at);
        auto* follow = holder->addComponent<DemoSpinner>();
        follow->degreesPerSecond = 0;
        follow->weave = weave;
        follow->weaveRate = spin->weaveRate;
        namePlate(&holder->transform(), name, Color::white());
    }
    return top;
}

void buildProps() {
    // Gold rings to collect, standing across the road.
    auto gold = solid(Color(1.0f, 0.78f, 0.15f), "Ring");
    gold->specular = 0.9f;
    gold->glowColor = Color(1.0f, 0.7f, 0.1f, 0.45f);
    auto ringMesh = Meshes::torus(0.55f, 0.1f, 40, 14);
    for (int i = 0; i < 4; ++i) {
        GameObject* ring = meshObject("Ring", ringMesh, gold, nullptr, {-1.6f + 0.2f * i, 1.1f, 6.0f + 4.5f * i});
        // Set before the spinner starts, which then keeps this upright pose as its rest rotation.
        ring->transform().setEulerAngles({90, 0, 0});
        auto* s = ring->addComponent<DemoSpinner>();
        s->degreesPerSecond = 90; // turns about its own axis
    }
    // A glowing brick set into the road.
    auto brick = solid(Color(0.95f, 0.75f, 0.2f), "GlowBrick");
    GameObject* b = meshObject("GlowBrick", Meshes::box({2.2f, 0.12f, 1.6f}), brick, nullptr, {1.6f, 0.06f, 9});
    b->addComponent<GlowPulse>();
    // A jump pad: a cyan ramp.
    auto pad = solid(Color(0.2f, 0.9f, 0.95f), "Pad");
    pad->glowColor = Color(0.1f, 0.9f, 1.0f, 0.6f);
    // Tilted by 12 degrees, the 2.4 long pad rises and falls about 0.25 at its ends. With its
    // centre at y = 0.25 the low end sinks slightly into the road and leaves no open edge.
    GameObject* ramp = meshObject("Pad", Meshes::box({2.0f, 0.2f, 2.4f}), pad, nullptr, {-1.4f, 0.25f, 22});
    ramp->transform().setEulerAngles({-12, 0, 0});
    // Hazards further down: a hammer post and cones.
    auto red = solid(Color(0.9f, 0.2f, 0.25f), "Hazard");
    meshObject("Post", Meshes::cylinder(0.25f, 4, 20), red, nullptr, {3.2f, 2, 30});
    // The hammer swings from the top of its post: a clip player on the pivot.
    GameObject* pivot = GameObject::create("HammerPivot");
    // The post is 4 high and centred at y = 2, so this is its top. Arm and head are children
    // placed below the pivot, and turning the pivot alone swings both.
    pivot->transform().setPosition({3.2f, 4, 30});
    GameObject* arm = meshObject("Arm", Meshes::cylinder(0.12f, 3, 12), red, &pivot->transform(), {0, -1.5f, 0});
    (void)arm;
    // At the lowest point the head's centre is at y = 4 - 3.2 = 0.8. With a radius of 0.55 it
    // clears the road by 0.25; a longer arm or larger head needs a higher post.
    GameObject* head = meshObject("Head", Meshes::cylinder(0.55f, 1.6f, 24), red, &pivot->transform(), {0, -3.2f, 0});
    head->transform().setLocalEulerAngles({0, 0, 90}); // striking faces along the swing
    auto* swing = pivot->addComponent<Animation>();
    swing->clip = hammerSwing();
    auto orange = solid(Color(1.0f, 0.55f, 0.15f), "Cone");
    auto coneMesh = Meshes::cone(0.35f, 0.9f, 20);
    for (int i = 0; i < 3; ++i) meshObject("Cone", coneMesh, orange, nullptr, {-2.4f + 2.4f * i, 0.45f, 40});
    // Round bushes beside the road.
    auto leaves = solid(Color(0.25f, 0.6f, 0.35f), "Bush");
    auto bush = Meshes::sphere(1.2f, 20, 12);
    for (int i = 0; i < 16; ++i) {
        // Odd bushes go right, even ones left, and i % 3 varies the distance from 7 to 9. At
        // radius 1.2 the nearest reaches in to 5.8, well outside the rails.
        const float side = i % 2 ? 1.0f : -1.0f;
        meshObject("Bush", bush, leaves, nullptr, {side * (7.0f + static_cast<float>(i % 3)), -1.6f, 4.0f + 14.0f * i});
    }
}

void buildSparks(Transform* parent) {
    GameObject* g = GameObject::create("Sparks", parent);
    g->transform().setLocalPosition({0, 0.1f, -0.2f});
    g->transform().setLocalEulerAngles({-160, 0, 0});
    auto* ps = g->addComponent<ParticleSystem>();
    ps->rateOverTime = 60;
    ps->startLifetime = {0.3f, 0.7f};
    ps->startSpeed = {2, 4};
    ps->startSize = {0.08f, 0.18f};
    ps->angle = 35;
    ps->radius = 0.1f;
    ps->gravityModifier = 0.6f;
    // Sparks stay in the world once emitted. The emitter sits off the axis of a top that makes two
    // turns a second, so they spray out all round instead of being carried about with it.
    ps->simulationLocal = false;
    ps->startColor = Color(1.0f, 0.85f, 0.3f, 1);
    // Alpha ends at 0, so a spark fades out instead of vanishing at the end of its life.
    ps->colorAtEnd = Color(1.0f, 0.3f, 0.1f, 0);
    ps->sizeAtEnd = 0.3f;
    ps->glow = 0.6f;
}
} // namespace

void buildScene() {
    RenderSettings::ambientLight = Color(0.52f, 0.55f, 0.66f);
    RenderSettings::fog = true;
    // The same colour as the camera's skyHorizon and skyBottom, so distant objects melt into the
    // sky. Change the three together, or their outlines show against it.
    RenderSettings::fogColor = Color(0.80f, 0.88f, 1.0f);
    RenderSettings::fogStartDistance = 40.0f;
    // Well short of the far clip plane at 400, so the fog has already covered whatever that plane
    // cuts off, and the far end of the road too.
    RenderSettings::fogEndDistance = 160.0f;

    GameObject* camObj = GameObject::create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().setPosition({0, 3.6f, -6.5f});
    camObj->transform().setEulerAngles({16, 0, 0});
    auto* cam = camObj->addComponent<Camera>();
    cam->fieldOfView = 62;
    cam->farClipPlane = 400;
    cam->skyTop = Color(0.22f, 0.45f, 0.92f);
    cam->skyHorizon = Color(0.80f, 0.88f, 1.0f);
    cam->skyBottom = Color(0.80f, 0.88f, 1.0f);
    auto* bloom = camObj->addComponent<Bloom>();
    bloom->bloomIntensity = 1.1f;
    bloom->bloomThreshold = 0.85f;

    GameObject* sun = GameObject::create("Sun");
    sun->transform().setEulerAngles({48, -35, 0});
    auto* light = sun->addComponent<Light>();
    light->color = Color(1.0f, 0.96f, 0.88f);
    light->intensity = 0.75f;

    buildRoad();
    buildProps();
    GameObject* player = buildTop("Player", {}, {0, 0, 0}, 1.3f, 1.2f, false);
    buildSparks(&player->transform());
    // Each named top has its own z, and start x and weave keep its centre on the road, whose edges
    // are at +-3.5: this one moves between -2.8 and -1.6, the next between 1.2 and 2.8, the last
    // between -1.5 and 0.5.
    buildTop("Mia", {Color(0.25f, 0.55f, 1.0f), Color(1, 1, 1), Color(0.2f, 0.2f, 0.3f)}, {-2.2f, 0, 12}, 1.2f, 0.6f);
    buildTop("Leo", {Color(0.6f, 0.3f, 0.95f), Color(0.3f, 1.0f, 0.6f), Color(1, 1, 1)}, {2.0f, 0, 17}, 1.2f, 0.8f);
    buildTop("Ava", {Color(0.2f, 0.8f, 0.4f), Color(1, 0.5f, 0.2f), Color(1, 1, 1)}, {-0.5f, 0, 27}, 1.2f, 1.0f);
    buildInterface();
}

} // namespace spin::demo
