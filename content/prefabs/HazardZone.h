#pragma once
// Marks the space a moving hazard can strike, so that a careful driver (the
// autopilot) keeps out of all of it rather than out of where the deadly
// parts happen to be this frame. Data only: it never moves anything.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace spin {

class HazardZone : public Component {
public:
    Vec3 center{0}; // box in the object's own space
    Vec3 size{0};
    // World x positions the hazard travels to (slides aimed at world x), each
    // widened by `reach` on both sides; the zone spans them as well.
    std::vector<float> worldXTargets;
    float reach = 0;

    // The zone's world-space box, as min and max corners.
    void worldBox(Vec3& min, Vec3& max) const;
};

} // namespace spin
