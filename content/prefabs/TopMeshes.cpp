#include "content/prefabs/TopMeshes.h"

namespace spin::content {

MeshHandle topMesh(const TopLook& look, int segments) {
    // (radius, height) from the tip up: cone, rim, dome, stem.
    const std::vector<Vec2> profile = {
        {0.00f, 0.00f}, {0.04f, 0.02f}, {0.06f, 0.06f}, {0.30f, 0.30f}, {0.46f, 0.42f}, {0.50f, 0.46f}, {0.50f, 0.54f},
        {0.46f, 0.58f}, {0.36f, 0.66f}, {0.20f, 0.72f}, {0.08f, 0.74f}, {0.07f, 0.94f}, {0.05f, 0.98f}, {0.00f, 1.00f},
    };
    auto mesh = Meshes::lathe(profile, segments, 40);
    mesh->name = "Top";
    mesh->colors.resize(mesh->positions.size());
    // The lathe emits each profile segment as pairs of vertices (its lower and
    // upper ring): painting both of a pair by the segment's middle gives sharp bands.
    for (std::size_t i = 0; i + 1 < mesh->positions.size(); i += 2) {
        const float y = (mesh->positions[i].y + mesh->positions[i + 1].y) * 0.5f;
        const Color c = y < 0.04f || y > 0.74f ? look.stem : (y > 0.44f && y < 0.56f ? look.rim : look.body);
        mesh->colors[i] = mesh->colors[i + 1] = c.vec();
    }
    return mesh;
}

} // namespace spin::content
