#pragma once
// Before the first frame, lays road pieces one after another along z, each
// copied from a template picked at random.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace spin {

class Transform;

class SetSpawner : public Component {
public:
    std::vector<Prefab> roads; // road templates
    int noOfRoadsRequired = 2;
    Ref<Transform> RoadParent; // parent of the copies
    float spawnDist = 487;     // length of one laid piece
    float curZ = 0;
    Vec3 oldSpawnPoint{0}; // where the last piece was laid

    void start() override;
};

} // namespace spin
