#pragma once
// An effect object kept for reuse: shown for a while, then hidden again
// instead of destroyed, so effects shown over and over cost no allocation.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace spin {

class PooledEffect : public Component {
public:
    // Shows the object at `at` for `seconds` of game time, starting it over
    // (its onEnable runs again) when it was still showing.
    void show(Vec3 at, float seconds);
    bool showing() const;

    void update() override;

private:
    float hideAt_ = 0;
};

} // namespace spin
