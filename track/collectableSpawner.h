#pragma once
// Puts a score circle at each of its spawn points before the first frame.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace spin {

class Transform;

class collectableSpawner : public Component {
public:
    std::vector<Ref<Transform>> spawnPoint;
    Prefab scoreCircleTemplate;

    void start() override;
};

} // namespace spin
