#pragma once
// Building blocks shared by the hazard and event pieces: the game's palette,
// glowing materials, solid and trigger boxes, deadly parts and zones.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace spin {

class HazardZone;

namespace hazardparts {

namespace palette {
constexpr Color danger{1.0f, 0.15f, 0.2f, 1};
constexpr Color dangerDark{0.2f, 0.05f, 0.08f, 1};
constexpr Color metal{0.55f, 0.6f, 0.7f, 1};
constexpr Color steel{0.3f, 0.33f, 0.42f, 1};
constexpr Color wood{0.55f, 0.32f, 0.18f, 1};
constexpr Color leaf{0.25f, 0.75f, 0.45f, 1};
constexpr Color pink{1.0f, 0.3f, 0.75f, 1};
constexpr Color cyan{0.35f, 0.9f, 1.0f, 1};
constexpr Color gold{1.0f, 0.75f, 0.1f, 1};
constexpr Color card{0.97f, 0.95f, 0.9f, 1};
constexpr Color grass{0.35f, 0.62f, 0.42f, 1};
} // namespace palette

// Every volume is at least this deep along z (see TrackPieces.h).
constexpr float minVolumeDepth = 6.0f;

MaterialHandle glow(Color base, Color glowColour, float strength);
MaterialHandle plain(Color base);

// A mesh object under `parent`.
GameObject* shape(const char* name, MeshHandle mesh, MaterialHandle mat, Transform* parent, Vec3 at = Vec3(0));
// A trigger volume child tagged `tag`, spanning the road's width and `height` above it.
GameObject* roadVolume(const char* tag, Transform* parent, float z, float height = 8);
// A solid box collider tagged "dead" on its own child, with a mesh of the same box.
GameObject* deadlyBox(const char* name, Transform* parent, Vec3 size, Vec3 at, MaterialHandle mat);
// A deadly box with a dark body banded with red glow, the look of everything that kills.
GameObject* dangerBlock(const char* name, Transform* parent, Vec3 size, Vec3 at);
// Adds a zone in `g`'s own space.
HazardZone* zone(GameObject* g, Vec3 center, Vec3 size);

// Turned shapes: a barrel along +y with a flared muzzle, a bevelled post.
MeshHandle barrel(float radius, float length);
MeshHandle bevelledPost(float radius, float height);

} // namespace hazardparts
} // namespace spin
