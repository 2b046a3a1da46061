/*
 * Makes the parts from which the piece builders are put together, from materials and lathed meshes
 * up to complete deadly blocks. Materials pass through colourpalette::adopt when they are made,
 * and deadlyBox passes its material through a second time with the deadly flag set. dangerBlock
 * builds on deadlyBox, which brings the tag and the collider, and adds glowing bands as its
 * children. Positions are local to the given parent, so a caller may move that parent later and
 * the parts follow.
 */
#include "content/prefabs/HazardParts.h"

#include <algorithm>
#include <memory>

#include "content/prefabs/HazardZone.h"
#include "content/prefabs/MeshObjects.h"
#include "content/prefabs/TrackPieces.h"
#include "core/ColourPalette.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace spin::hazardparts {

MaterialHandle glow(Color base, Color glowColour, float strength) {
    auto m = std::make_shared<Material>(base, "Glow");
    // The alpha of glowColor carries the strength, so the alpha of the colour passed in is
    // ignored.
    m->glowColor = Color(glowColour.r, glowColour.g, glowColour.b, strength);
    return colourpalette::adopt(std::move(m));
}

MaterialHandle plain(Color base) {
    auto m = std::make_shared<Material>(base, "Solid");
    m->specular = 0.4f;
    return colourpalette::adopt(std::move(m));
}

GameObject* shape(const char* name, MeshHandle mesh, MaterialHandle mat, Transform* parent, Vec3 at) {
    return content::meshObject(name, std::move(mesh), std::move(mat), parent, at);
}

GameObject* roadVolume(const char* tag, Transform* parent, float z, float height) {
    GameObject* v = GameObject::create(std::string(tag) + "Volume", parent);
    v->tag = tag;
    v->transform().setLocalPosition(Vec3(0, 0, z));
    // The volume stands on the road and reaches 20 units past either edge, so a top near the side
    // still meets it.
    content::boxCollider(v, Vec3(roadWidth + 40, height, minVolumeDepth + 2), Vec3(0, height * 0.5f, 0), true);
    return v;
}

GameObject* deadlyBox(const char* name, Transform* parent, Vec3 size, Vec3 at, MaterialHandle mat) {
    GameObject* g = GameObject::create(name, parent);
    g->tag = "dead";
    // The object moves, not the collider's centre, so box and mesh share the child's origin and
    // children are placed from the block's middle.
    g->transform().setLocalPosition(at);
    auto* box = g->addComponent<BoxCollider>();
    box->setSize(size);
    // Whatever its colour, a part that kills wears the deadly pattern.
    g->addComponent<MeshRenderer>(Meshes::box(size), colourpalette::adopt(std::move(mat), true));
    return g;
}

GameObject* dangerBlock(const char* name, Transform* parent, Vec3 size, Vec3 at) {
    GameObject* b = deadlyBox(name, parent, size, at, plain(palette::dangerDark));
    // Slightly wider than the block, so the bands stand 0.04 proud of its sides.
    auto band = Meshes::box(Vec3(size.x + 0.08f, 0.4f, size.z + 0.08f));
    auto red = glow(palette::danger, palette::danger, 1.0f);
    // The first band lies 0.7 above the bottom, the next ones 1.6 apart. A block 8 high gets five,
    // at -3.3, -1.7, -0.1, 1.5 and 3.1.
    for (float y = -size.y * 0.5f + 0.7f; y < size.y * 0.5f; y += 1.6f)
        shape("Band", band, red, &b->transform(), Vec3(0, y, 0));
    return b;
}

HazardZone* zone(GameObject* g, Vec3 center, Vec3 size) {
    auto* z = g->addComponent<HazardZone>();
    z->center = center;
    z->size = size;
    // Returned so that a sliding hazard can add its reach and targets.
    return z;
}

MeshHandle barrel(float radius, float length) {
    // Breech knob, body narrowing towards a flared, bevelled muzzle.
    return Meshes::lathe({{0, 0},
                          {radius * 1.2f, 0.05f * length},
                          {radius * 1.25f, 0.18f * length},
                          {radius * 0.9f, 0.25f * length},
                          {radius * 0.75f, 0.85f * length},
                          {radius * 1.05f, 0.93f * length},
                          {radius * 0.95f, length},
                          {0, length}},
                         24);
}

MeshHandle bevelledPost(float radius, float height) {
    // The height limits the bevel on squat posts: radius 1.4 and height 1.4 give 0.14 instead of
    // 0.42.
    const float b = std::min(radius * 0.3f, height * 0.1f);
    return Meshes::lathe({{0, 0}, {radius, 0}, {radius, height - b}, {radius - b, height}, {0, height}}, 20);
}

} // namespace spin::hazardparts
