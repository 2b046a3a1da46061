#pragma once
// Small builders for objects that show a mesh: used by prefabs and scenes.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace spin::content {

// An object with a MeshRenderer, placed at a local position under `parent`.
GameObject* meshObject(std::string name, MeshHandle mesh, MaterialHandle material, Transform* parent = nullptr,
                       Vec3 localPosition = Vec3(0));

// A box collider of `size` around `center` in `g`'s own space; a trigger volume when `trigger`.
BoxCollider* boxCollider(GameObject* g, Vec3 size, Vec3 center, bool trigger);

// A material of one colour.
MaterialHandle solid(Color color, std::string name = "Solid");

} // namespace spin::content
