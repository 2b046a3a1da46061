#pragma once
// The pool of placed pickups kept by a scene's 2D terrain generator (the
// spinning-top levels have none). A pickup taken leaves the pool so that the
// generator does not place it again.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class GameObject;

class TerrainObjectPool : public Component {
public:
    std::vector<Ref<GameObject>> objects;

    // Takes `obj` out of the pool; false when it was not in it.
    bool remove(const GameObject* obj);
};

} // namespace spin
