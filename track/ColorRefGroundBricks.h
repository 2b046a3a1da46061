#pragma once
// The two glow colours of the glowing bricks the top runs over: one while
// touched, one 1.3 s later. Every level scene holds one.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace spin {

class ColorRefGroundBricks : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<ColorRefGroundBricks> instance;

    Color brickColor{1.0f, 0.92156863f, 0.015686275f, 1.0f}; // yellow, while touched
    Color brickResetColor{0.0f, 1.0f, 1.0f, 1.0f};           // cyan, 1.3 s later

    void awake() override;
    void onDestroy() override;
};

} // namespace spin
