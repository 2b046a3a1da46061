#pragma once
// Small builders for objects that show a mesh: used by prefabs and scenes.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace spin::content {

// An object with a MeshRenderer, placed at a local position under `parent`.
GameObject* meshObject(std::string name, MeshHandle mesh, MaterialHandle material, Transform* parent = nullptr,
                       Vec3 localPosition = Vec3(0));

// A material of one colour.
MaterialHandle solid(Color color, std::string name = "Solid");

} // namespace spin::content
