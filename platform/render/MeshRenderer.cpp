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

// Removal leaves a hole that the next all() closes in one stable pass: the
// order stays the order of enabling (repeatable frames), and a level of tens of
// thousands of pieces unloads in linear time instead of shifting the list once
// per renderer.
struct Registry {
    std::vector<MeshRenderer*> list;
    std::size_t holes = 0;
};
Registry& registry() {
    static Registry r;
    return r;
}
constexpr std::size_t notListed = static_cast<std::size_t>(-1);
} // namespace

const std::vector<MeshRenderer*>& MeshRenderer::all() {
    Registry& r = registry();
    if (r.holes > 0) {
        std::erase(r.list, nullptr);
        for (std::size_t i = 0; i < r.list.size(); ++i) r.list[i]->listIndex_ = i;
        r.holes = 0;
    }
    return r.list;
}

void MeshRenderer::onEnable() {
    Registry& r = registry();
    // Headless runs never call all(): close the holes here too once they are
    // half the list, or it would grow by every renderer ever enabled.
    if (r.holes > 0 && r.holes * 2 >= r.list.size()) all();
    listIndex_ = r.list.size();
    r.list.push_back(this);
}

void MeshRenderer::onDisable() {
    Registry& r = registry();
    if (listIndex_ == notListed) return;
    r.list[listIndex_] = nullptr;
    ++r.holes;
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
