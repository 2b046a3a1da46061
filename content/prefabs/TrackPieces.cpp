#include "content/prefabs/TrackPieces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/prefabs/MeshObjects.h"
#include "content/scenes/LevelFile.h"
#include "core/ColourPalette.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace spin {
namespace {

// Every trigger volume below is at least this deep along z (see the header's rule:
// more than 4 - 3 = 1 unit at 200 units/s; 6 keeps a margin at a jump pad's 250).
constexpr float minVolumeDepth = 6.0f;

namespace palette {
constexpr Color road{0.16f, 0.11f, 0.30f, 1};
constexpr Color roadEdge{1.0f, 0.3f, 0.75f, 1};
constexpr Color lane{0.35f, 0.9f, 1.0f, 1};
constexpr Color jump{1.0f, 0.75f, 0.1f, 1};
constexpr Color speed{0.2f, 1.0f, 0.5f, 1};
constexpr Color side{0.3f, 0.6f, 1.0f, 1};
constexpr Color ring{0.3f, 1.0f, 0.35f, 1};
constexpr Color crate{0.78f, 0.36f, 0.12f, 1};
constexpr Color crateHeavy{0.22f, 0.26f, 0.42f, 1};
constexpr Color danger{1.0f, 0.15f, 0.2f, 1};
constexpr Color dangerDark{0.2f, 0.05f, 0.08f, 1};
constexpr Color brick{0.1f, 0.25f, 0.35f, 1};
constexpr Color brickGlow{0.0f, 1.0f, 1.0f, 1};
} // namespace palette

MaterialHandle glow(Color base, Color glowColour, float strength) {
    auto m = std::make_shared<Material>(base, "Glow");
    m->glowColor = Color(glowColour.r, glowColour.g, glowColour.b, strength);
    return colourpalette::adopt(std::move(m));
}

// A trigger volume child tagged `tag`, spanning `size` above the road.
GameObject* volume(const char* name, const char* tag, Transform* parent, Vec3 size, Vec3 localPos = Vec3(0)) {
    GameObject* v = GameObject::create(name, parent);
    v->tag = tag;
    v->transform().setLocalPosition(localPos);
    content::boxCollider(v, Vec3(size.x, size.y, std::max(size.z, minVolumeDepth)), Vec3(0, size.y * 0.5f, 0), true);
    return v;
}

// Chevrons pointing along `dir` (x, z on the pad), glowing.
void chevrons(Transform* parent, Vec2 dir, Color colour, int count, float spacing) {
    auto mat = glow(colour, colour, 1.0f);
    auto bar = Meshes::box(Vec3(2.2f, 0.12f, 0.45f));
    const float heading = std::atan2(dir.x, dir.y) * math::rad2deg;
    for (int i = 0; i < count; ++i) {
        const float along = (static_cast<float>(i) - (count - 1) * 0.5f) * spacing;
        const Vec3 at(dir.x * along, 0.08f, dir.y * along);
        for (int s = -1; s <= 1; s += 2) {
            GameObject* b = content::meshObject("Chevron", bar, mat, parent, at);
            b->transform().setLocalEulerAngles(Vec3(0, heading + 35.0f * static_cast<float>(s), 0));
            b->transform().translate(Vec3(static_cast<float>(s) * 0.85f, 0, 0), Space::Self);
        }
    }
}

// Ring groups pay by name, so each built group gets a name of its own; the
// names need only differ within a scene, so the count is never reset.
int& ringGroupCounter() {
    static int n = 0;
    return n;
}

} // namespace

GameObject* buildRoadPiece(float length) {
    GameObject* road = GameObject::create("Road");
    road->tag = "ground";
    // Centred on its origin along z; its top surface is y = 0.
    content::boxCollider(road, Vec3(roadWidth, 2, length), Vec3(0, -1, 0), false)->setRoad(true);
    Transform* t = &road->transform();
    auto surface = std::make_shared<Material>(palette::road, "Road");
    surface->specular = 0.5f;
    content::meshObject("Surface", Meshes::box(Vec3(roadWidth, 2, length)), surface, t, Vec3(0, -1, 0));
    auto edge = glow(palette::roadEdge, palette::roadEdge, 1.0f);
    auto rail = Meshes::box(Vec3(0.6f, 0.5f, length));
    content::meshObject("EdgeLeft", rail, edge, t, Vec3(-roadWidth * 0.5f - 0.3f, 0.25f, 0));
    content::meshObject("EdgeRight", rail, edge, t, Vec3(roadWidth * 0.5f + 0.3f, 0.25f, 0));
    auto laneMat = glow(palette::lane, palette::lane, 0.5f);
    auto dash = Meshes::box(Vec3(0.35f, 0.06f, 8));
    const int dashes = std::max(1, static_cast<int>(length / 40.0f));
    for (int i = 0; i < dashes; ++i) {
        const float z = -length * 0.5f + (static_cast<float>(i) + 0.5f) * (length / static_cast<float>(dashes));
        content::meshObject("LaneL", dash, laneMat, t, Vec3(-roadWidth / 6, 0.03f, z));
        content::meshObject("LaneR", dash, laneMat, t, Vec3(roadWidth / 6, 0.03f, z));
    }
    return road;
}

GameObject* buildJumpPad(float width) {
    GameObject* pad = GameObject::create("JumpPad");
    // A ramp rising along +z; its nose is buried in the road so the top rolls onto it.
    GameObject* ramp = GameObject::create("Ramp", &pad->transform());
    ramp->tag = "boost";
    ramp->transform().setLocalPosition(Vec3(0, 0.6f, 0));
    ramp->transform().setLocalEulerAngles(Vec3(-12, 0, 0));
    content::boxCollider(ramp, Vec3(width, 1, 14), Vec3(0), false)->setRoad(true); // rolled onto from the road
    content::meshObject("RampBody", Meshes::box(Vec3(width, 1, 14)), glow(palette::jump, palette::jump, 0.35f),
                        &ramp->transform());
    GameObject* marks = GameObject::create("Marks", &ramp->transform());
    marks->transform().setLocalPosition(Vec3(0, 0.5f, 0));
    const int columns = std::max(1, static_cast<int>(width / 10.0f));
    for (int i = 0; i < columns; ++i) {
        GameObject* column = GameObject::create("Column", &marks->transform());
        column->transform().setLocalPosition(
            Vec3((static_cast<float>(i) - (columns - 1) * 0.5f) * (width / static_cast<float>(columns)), 0, 0));
        chevrons(&column->transform(), Vec2(0, 1), Color(1, 1, 1, 1), 3, 3.5f);
    }
    return pad;
}

GameObject* buildSpeedPad() {
    GameObject* pad = volume("SpeedPad", "boost", nullptr, Vec3(8, 4, 10));
    content::meshObject("Plate", Meshes::box(Vec3(8, 0.1f, 10)), glow(palette::speed, palette::speed, 0.4f),
                        &pad->transform(), Vec3(0, 0.05f, 0));
    chevrons(&pad->transform(), Vec2(0, 1), palette::speed, 3, 3.0f);
    return pad;
}

GameObject* buildSidePad(bool left) {
    // "leftBoost" sends the top toward +x, "rightBoost" toward -x. The volume
    // spans y 1..3: the top's sphere passes through it but its tip and rider
    // volumes do not, so each step inside takes 1 from the forward speed once
    // rather than once per volume of the top.
    GameObject* pad = GameObject::create(left ? "LeftBoostPad" : "RightBoostPad");
    pad->tag = left ? "leftBoost" : "rightBoost";
    content::boxCollider(pad, Vec3(8, 2.0f, 16), Vec3(0, 2.0f, 0), true);
    content::meshObject("Plate", Meshes::box(Vec3(8, 0.1f, 16)), glow(palette::side, palette::side, 0.4f),
                        &pad->transform(), Vec3(0, 0.05f, 0));
    chevrons(&pad->transform(), Vec2(left ? 1.0f : -1.0f, 0), Color(1, 1, 1, 1), 2, 3.0f);
    return pad;
}

GameObject* buildScoreEffect() {
    GameObject* fx = GameObject::create("ScoreEffect");
    auto* ps = fx->addComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.6f;
    ps->rateOverTime = 0;
    ps->bursts.push_back({0, 28});
    ps->shape = EmitShape::Sphere;
    ps->radius = 0.8f;
    ps->startLifetime = MinMax(0.35f, 0.7f);
    ps->startSpeed = MinMax(4, 9);
    ps->startSize = MinMax(0.2f, 0.45f);
    ps->startColor = palette::ring;
    ps->colorAtEnd = Color(1, 1, 0.6f, 0);
    ps->sizeAtEnd = 0.3f;
    ps->glow = 1.0f;
    ps->maxParticles = 40;
    return fx;
}

GameObject* buildRingGroup(int rings, float spacing, float height) {
    GameObject* group = GameObject::create("RingGroup" + std::to_string(++ringGroupCounter()));
    group->tag = "collectable";
    auto ringMesh = Meshes::torus(1.3f, 0.22f, 28, 10);
    auto ringMat = glow(palette::ring, palette::ring, 1.0f);
    for (int i = 0; i < rings; ++i) {
        GameObject* ring = GameObject::create("Ring", &group->transform());
        ring->transform().setLocalPosition(Vec3(0, height, static_cast<float>(i) * spacing));
        // A ring near the road reaches down to it, so a top rolling under it takes it;
        // one high in the air is taken by a top flying through it.
        const float bottom = height > 4 ? -3.5f : -height - 1;
        const float top = 3.5f;
        content::boxCollider(ring, Vec3(5, top - bottom, minVolumeDepth), Vec3(0, (top + bottom) * 0.5f, 0), true);
        GameObject* shape = content::meshObject("RingShape", ringMesh, ringMat, &ring->transform(), Vec3(0, 1.2f, 0));
        shape->transform().setLocalEulerAngles(Vec3(90, 0, 0));
    }
    return group;
}

GameObject* buildProp(bool heavy, bool withScatter) {
    // The volume reaches 6 units ahead of the crates, so they are loose before the top gets to them.
    GameObject* prop = volume(heavy ? "HeavyProp" : "Prop", heavy ? "prop2" : "prop", nullptr, Vec3(12, 7, 14));
    auto crateMesh = Meshes::box(Vec3(2.2f));
    // The track's own look: a deep body lit by neon bands at its top and
    // bottom edges, cyan on the heavy crates and gold on the light ones.
    const Color neon = heavy ? palette::lane : palette::jump;
    auto crateMat = glow(heavy ? palette::crateHeavy : palette::crate, neon, 0.12f);
    crateMat->specular = 0.4f;
    auto trimMat = glow(neon, neon, 0.8f);
    auto trim = Meshes::box(Vec3(2.3f, 0.22f, 2.3f));
    const Vec3 spots[] = {{-2.4f, 1.1f, 2}, {0, 1.1f, 2},    {2.4f, 1.1f, 2},
                          {-1.2f, 3.3f, 2}, {1.2f, 3.3f, 2}, {0, 5.5f, 2}};
    for (const Vec3& at : spots) {
        GameObject* crate = content::meshObject("Crate", crateMesh, crateMat, &prop->transform(), at);
        // The pieces are volumes, not solids: once loose they fly and fall
        // without ever standing in the top's way (a piece frozen on the road
        // by the break's timer would stop the top dead).
        content::boxCollider(crate, Vec3(2.2f), Vec3(0), true);
        content::meshObject("Trim", trim, trimMat, &crate->transform(), Vec3(0, 1.0f, 0));
        content::meshObject("Trim", trim, trimMat, &crate->transform(), Vec3(0, -1.0f, 0));
    }
    if (withScatter) {
        // Last child, with a kinematic body of its own: breaking the prop stops at it.
        GameObject* scatter = volume("Scatter", "propTrigger", &prop->transform(), Vec3(12, 7, 6), Vec3(0, 0, 5));
        scatter->addComponent<Rigidbody>()->setIsKinematic(true);
    }
    return prop;
}

GameObject* buildFellDown(float length) {
    GameObject* v = GameObject::create("FellDown");
    v->tag = "fellDown";
    content::boxCollider(v, Vec3(240, 30, length), Vec3(0, -45, 0), true);
    return v;
}

GameObject* buildFallingDown(float length, float openingWidth, float openingX) {
    GameObject* piece = GameObject::create("FallingDown");
    GameObject* road = buildRoadPiece(length);
    road->name = "FallingRoad";
    road->transform().setParent(&piece->transform(), false);
    // Cracks across the weak road.
    auto crack = glow(palette::danger, palette::danger, 0.8f);
    for (int i = 0; i < 4; ++i) {
        GameObject* c =
            content::meshObject("Crack", Meshes::box(Vec3(roadWidth * 0.8f, 0.05f, 0.3f)), crack, &road->transform(),
                                Vec3(0, 0.04f, -length * 0.35f + static_cast<float>(i) * length * 0.23f));
        c->transform().setLocalEulerAngles(Vec3(0, static_cast<float>(i % 2 ? 12 : -9), 0));
    }
    // Only the marked stretch opens the road: steering round it is the way past.
    volume("Opening", "fallingDown", &piece->transform(), Vec3(openingWidth, 5, length * 0.6f), Vec3(openingX, 0, 0));
    content::meshObject("Warning", Meshes::box(Vec3(openingWidth, 0.06f, length * 0.6f)),
                        glow(palette::dangerDark, palette::danger, 0.35f), &piece->transform(),
                        Vec3(openingX, 0.05f, 0));
    return piece;
}

GameObject* buildFallingDead(float height, float lead) {
    // A heavy block `height` over the road; the volume on the road `lead` units
    // before it makes it drop (the volume's parent falls), so it lands on the
    // road ahead of the top. The piece's origin is on the road under the block.
    GameObject* piece = GameObject::create("FallingDead");
    GameObject* block = GameObject::create("FallingBlock", &piece->transform());
    block->transform().setLocalPosition(Vec3(0, height, 0));
    block->tag = "dead";
    content::boxCollider(block, Vec3(7, 7, 7), Vec3(0), false);
    content::meshObject("Body", Meshes::box(Vec3(7)),
                        colourpalette::adopt(std::make_shared<Material>(palette::dangerDark, "Block")),
                        &block->transform());
    content::meshObject("Glow", Meshes::box(Vec3(7.2f, 0.5f, 7.2f)), glow(palette::danger, palette::danger, 1.0f),
                        &block->transform(), Vec3(0, -3.3f, 0));
    GameObject* v = GameObject::create("DropVolume", &block->transform());
    v->tag = "fallingDead";
    v->transform().setLocalPosition(Vec3(0, -height, -lead));
    content::boxCollider(v, Vec3(roadWidth + 4, 6, 10), Vec3(0, 3, 0), true);
    return piece;
}

GameObject* buildGlowBrick() {
    GameObject* brick = GameObject::create("GlowBrick");
    brick->tag = "MatObjects";
    content::boxCollider(brick, Vec3(8, 4, minVolumeDepth + 2), Vec3(0, 2, 0), true);
    // The brick's own renderer sits on the volume and its material flashes.
    // The material is the brick's own from the start, so the first flash
    // does not copy it mid-run.
    brick->addComponent<MeshRenderer>(Meshes::box(Vec3(8, 0.25f, 8)), nullptr)
        ->setMaterial(glow(palette::brick, palette::brickGlow, 0.6f));
    return brick;
}

GameObject* buildDeadBlock(Vec3 size) {
    GameObject* block = GameObject::create("DeadBlock");
    block->tag = "dead";
    content::boxCollider(block, size, Vec3(0, size.y * 0.5f, 0), false);
    content::meshObject("Body", Meshes::box(size),
                        colourpalette::adopt(std::make_shared<Material>(palette::dangerDark, "Block")),
                        &block->transform(), Vec3(0, size.y * 0.5f, 0));
    auto stripe = glow(palette::danger, palette::danger, 1.0f);
    auto band = Meshes::box(Vec3(size.x + 0.1f, 0.35f, size.z + 0.1f));
    for (float y = 0.6f; y < size.y; y += 1.4f)
        content::meshObject("Band", band, stripe, &block->transform(), Vec3(0, y, 0));
    return block;
}

void registerTrackPieces() {
    using J = nlohmann::json;
    auto number = [](const char* n, double min, double max, double def) {
        return FieldRule{n, FieldType::Number, false, min, max, J(def)};
    };
    // Upper bounds of what the variable pieces make (two lane dashes every 40 units
    // of road, a column of chevrons every 10 of a pad's width, a band every 1.4 of
    // a block's height ...), for the loader's limits.
    auto cost = [](int objects, int bodies) { return PieceCost{objects, bodies, 0}; };
    PieceCatalog::add({"road",
                       {number("length", 10, 5000, roadPieceLength)},
                       [](const PieceArgs& a) { return buildRoadPiece(a.number("length")); },
                       [cost](const PieceArgs& a) {
                           return cost(4 + 2 * std::max(1, static_cast<int>(a.number("length") / 40)), 1);
                       }});
    PieceCatalog::add({"jumpPad",
                       {number("width", 4, roadWidth, 10)},
                       [](const PieceArgs& a) { return buildJumpPad(a.number("width")); },
                       [cost](const PieceArgs& a) {
                           return cost(4 + 7 * std::max(1, static_cast<int>(a.number("width") / 10)), 1);
                       }});
    PieceCatalog::add({"speedPad", {}, [](const PieceArgs&) { return buildSpeedPad(); }});
    PieceCatalog::add({"leftBoost", {}, [](const PieceArgs&) { return buildSidePad(true); }});
    PieceCatalog::add({"rightBoost", {}, [](const PieceArgs&) { return buildSidePad(false); }});
    PieceCatalog::add(
        {"ringGroup",
         {FieldRule{"rings", FieldType::Integer, false, 1, 20, J(5)}, number("spacing", 2, 60, 12),
          number("height", 0, 80, 1.5)},
         [](const PieceArgs& a) { return buildRingGroup(a.integer("rings"), a.number("spacing"), a.number("height")); },
         [cost](const PieceArgs& a) { return cost(1 + 2 * a.integer("rings"), a.integer("rings")); }});
    PieceCatalog::add({"prop",
                       {FieldRule{"heavy", FieldType::Boolean, false, 0, 0, J(false)},
                        FieldRule{"scatter", FieldType::Boolean, false, 0, 0, J(true)}},
                       [](const PieceArgs& a) { return buildProp(a.flag("heavy"), a.flag("scatter")); }});
    PieceCatalog::add({"fellDown", {number("length", 10, 20000, 800)}, [](const PieceArgs& a) {
                           return buildFellDown(a.number("length"));
                       }});
    PieceCatalog::add({"fallingDown",
                       {number("length", 20, 1000, 80), number("openingWidth", 4, roadWidth, 12),
                        number("openingX", -roadWidth / 2, roadWidth / 2, 0)},
                       [](const PieceArgs& a) {
                           return buildFallingDown(a.number("length"), a.number("openingWidth"), a.number("openingX"));
                       },
                       [cost](const PieceArgs& a) { return cost(12 + static_cast<int>(a.number("length") / 20), 2); }});
    PieceCatalog::add({"fallingDead",
                       {number("height", 8, 200, 30), number("lead", 0, 1000, 300)},
                       [](const PieceArgs& a) { return buildFallingDead(a.number("height"), a.number("lead")); }});
    PieceCatalog::add({"glowBrick", {}, [](const PieceArgs&) { return buildGlowBrick(); }});
    PieceCatalog::add({"deadBlock",
                       {FieldRule{"size", FieldType::Vector3, false, 0.5, 100, J::array({6, 6, 6})}},
                       [](const PieceArgs& a) { return buildDeadBlock(a.vec3("size")); },
                       [cost](const PieceArgs& a) { return cost(3 + static_cast<int>(a.vec3("size").y / 1.4f), 1); }});
}

} // namespace spin
