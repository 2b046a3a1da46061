#pragma once
// On a "SpawnObject" volume: the player's top first entering it makes a
// deadly copy of a template ahead of it, dropped hard and turned if asked.
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace spin {

class SpawnObjectScript : public Component {
public:
    Prefab spawnObjectsTemplate; // the obstacle to copy
    Vec3 ZSpacing{0};            // offset of the copy from the volume
    bool DropEffect = false;     // the copy falls hard onto the track
    bool RotateObjFlag = false;  // the copy is turned to (0, rotationY, 0)
    float rotationY = 180;
    bool objectSpawnFlag = false;

    void start() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace spin
