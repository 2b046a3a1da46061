#pragma once
// A growth of the player's model toward a target size over a quarter of a
// second, never past twice its size at start. Nothing in the race calls it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace spin {

class GameObject;

class PlayerFuseEffect : public Component {
public:
    Ref<GameObject> playerModel;
    float increaseSizeTime = 0.25f;
    Vec3 plrOrgSize{1};
    Vec3 plrMaxSize{2};

    void start() override;
    // Stops a running growth and starts one toward targetSize.
    void IncreaseSize(Vec3 targetSize);

private:
    Routine grow(Vec3 targetSize);
    RoutineHandle growth_;
};

} // namespace spin
