/*
 * Puts an object, its local position and its renderer together in one call, and fits box colliders
 * to objects that already exist.
 */
#include "content/prefabs/MeshObjects.h"

#include "platform/render/MeshRenderer.h"

namespace spin::content {

GameObject* meshObject(std::string name, MeshHandle mesh, MaterialHandle material, Transform* parent,
                       Vec3 localPosition) {
    GameObject* g = GameObject::create(std::move(name), parent);
    g->transform().setLocalPosition(localPosition);
    g->addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return g;
}

// Each call makes a separate material, so changing one result leaves the others alone.
MaterialHandle solid(Color color, std::string name) {
    return std::make_shared<Material>(color, std::move(name));
}

BoxCollider* boxCollider(GameObject* g, Vec3 size, Vec3 center, bool trigger) {
    auto* box = g->addComponent<BoxCollider>();
    box->setSize(size);
    box->setCenter(center);
    box->setIsTrigger(trigger);
    return box;
}

} // namespace spin::content
