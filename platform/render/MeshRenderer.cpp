#include "platform/render/MeshRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"

namespace spin {
namespace {
// Mesh colliders without points of their own take the hull of their object's
// mesh. Installed when this file is linked, which any program drawing meshes does.
const bool meshSourceInstalled = [] {
    MeshCollider::setMeshSource([](const GameObject& g, std::vector<Vec3>& out) {
        const MeshRenderer* r = g.getComponent<MeshRenderer>();
        if (!r || !r->mesh || r->mesh->positions.empty()) return false;
        out = r->mesh->positions;
        return true;
    });
    return true;
}();

std::vector<MeshRenderer*>& registry() {
    static std::vector<MeshRenderer*> list;
    return list;
}
constexpr std::size_t notListed = static_cast<std::size_t>(-1);
} // namespace

const std::vector<MeshRenderer*>& MeshRenderer::all() { return registry(); }

void MeshRenderer::onEnable() {
    auto& list = registry();
    listIndex_ = list.size();
    list.push_back(this);
}

void MeshRenderer::onDisable() {
    auto& list = registry();
    if (listIndex_ == notListed) return;
    // Ordered removal keeps the list in a stable order for repeatable frames.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(listIndex_));
    for (std::size_t i = listIndex_; i < list.size(); ++i) list[i]->listIndex_ = i;
    listIndex_ = notListed;
}

void MeshRenderer::setSharedMaterial(MaterialHandle m) {
    sharedMaterial_ = std::move(m);
    ownsMaterial_ = false;
}

Material* MeshRenderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial_ = sharedMaterial_ ? sharedMaterial_->clone() : std::make_shared<Material>();
        sharedMaterial_->name += " (Instance)";
        ownsMaterial_ = true;
    }
    return sharedMaterial_.get();
}

void MeshRenderer::setMaterial(MaterialHandle m) {
    sharedMaterial_ = std::move(m);
    ownsMaterial_ = true;
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return {transform().position(), Vec3(0)};
    return transformBounds(mesh->bounds(), transform().localToWorld());
}

Bounds transformBounds(const Bounds& local, const Mat4& m) {
    Bounds out;
    out.center = Vec3(m * Vec4(local.center, 1));
    for (int r = 0; r < 3; ++r)
        out.extents[r] = std::abs(m[0][r]) * local.extents.x + std::abs(m[1][r]) * local.extents.y +
                         std::abs(m[2][r]) * local.extents.z;
    return out;
}

} // namespace spin
