#pragma once
// The road's glow flash on a jump pad: 0.1 s after the pad the road's shared
// material glows yellow, and 1.7 s later cyan again. Every road piece using
// that material flashes together.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Statics.h"
#include "platform/render/Material.h"

namespace spin {

class MatColorChangeScript : public Component {
public:
    // Set by the jump pad; the road flashes and clears it.
    static inline Static<bool> jumpFlag{false};

    MaterialHandle roadMat;
    MaterialHandle fromMat;
    MaterialHandle toMat;

    static Color flashColor() { return Color(1, 1, 0, 1); }
    static Color restColor() { return Color(0, 1, 1, 1); }

    void start() override;
    void update() override;

private:
    Routine flash();
    RoutineHandle flash_;
};

} // namespace spin
