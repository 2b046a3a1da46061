#pragma once
// Before the first frame, copies the score circle onto every spawn point.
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
