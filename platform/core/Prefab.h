#pragma once
// Templates are prefabs: functions that build a fresh object tree and return
// its root. instantiate() builds one inside a construction scope, so every
// component's awake sees the fields the builder set, then places it.
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

namespace spin {

using Prefab = std::function<GameObject*()>;

GameObject* instantiate(const Prefab& prefab);
GameObject* instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays = false);
GameObject* instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);

} // namespace spin
