#pragma once
// The boss's path (on the boss): before the first frame it sets the boss
// along its points with the tween library, facing its way, with a lean about
// z that eases back when the path ends.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace spin {

class Transform;

class BossTurnTween : public Component {
public:
    std::vector<Ref<Transform>> path; // the path's points in order
    float time = 4;                   // path duration in seconds
    float delay = 0;                  // seconds before the path starts
    Ease easeType = Ease::Linear;

    void start() override;
    void complete();
};

} // namespace spin
