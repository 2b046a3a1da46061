#pragma once
// Draws a mesh with a material at its object's transform. Renderers that are
// enabled on active objects sit in one list the renderer walks each frame.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace spin {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshHandle m, MaterialHandle mat) : mesh(std::move(m)), sharedMaterial_(std::move(mat)) {}

    MeshHandle mesh;

    // The material shared with other renderers.
    const MaterialHandle& sharedMaterial() const { return sharedMaterial_; }
    void setSharedMaterial(MaterialHandle m);
    // This renderer's own material: the first call copies the shared one, so
    // changes to it reach this renderer only.
    Material* material();
    // Replaces the material (the renderer's own from then on, as with material()).
    void setMaterial(MaterialHandle m);

    // World-space box around the mesh as placed now.
    Bounds worldBounds() const;

    void onEnable() override;
    void onDisable() override;

    // Every renderer enabled on an active object, in the order they became so.
    static const std::vector<MeshRenderer*>& all();

private:
    MaterialHandle sharedMaterial_;
    bool ownsMaterial_ = false;
    std::size_t listIndex_ = static_cast<std::size_t>(-1);
};

// World-space box of a local box under a transform matrix.
Bounds transformBounds(const Bounds& local, const Mat4& m);

} // namespace spin
