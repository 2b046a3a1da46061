/*
 * Runs a prefab function inside a ConstructionScope and places the root it returns before that
 * scope closes, so awake and onEnable, held back until then, find the parent and pose already set.
 * An empty prefab logs an error and gives null, as does a builder that returns null, without the
 * log line.
 */
#include "platform/core/Prefab.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace spin {

GameObject* instantiate(const Prefab& prefab) {
    if (!prefab) {
        Log::error("instantiate: empty prefab");
        return nullptr;
    }
    ConstructionScope building;
    return prefab();
}

GameObject* instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
    if (!prefab) {
        Log::error("instantiate: empty prefab");
        return nullptr;
    }
    ConstructionScope building;
    GameObject* g = prefab();
    if (g && parent) g->transform().setParent(parent, worldPositionStays);
    return g;
}

GameObject* instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
    if (!prefab) {
        Log::error("instantiate: empty prefab");
        return nullptr;
    }
    ConstructionScope building;
    GameObject* g = prefab();
    if (!g) return nullptr;
    // Parented first, so the pose is applied with the parent already in place.
    if (parent) g->transform().setParent(parent, false);
    g->transform().setPosition(position);
    g->transform().setRotation(rotation);
    return g;
}

} // namespace spin
