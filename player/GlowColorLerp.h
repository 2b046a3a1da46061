#pragma once
// A glowing renderer's pulse: its glow colour eases toward targetColor for
// endTime seconds and back to where it began for as long again, for ever.
// The easing is per frame.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace spin {

class Material;

class GlowColorLerp : public Component {
public:
    Color currentColor;
    Color actualCurrentColor;
    Color targetColor{1, 1, 0, 1};
    float endTime = 0.8f;
    float lerpSpeed = 0.04f;

    void start() override;

private:
    Routine pulse();
    Material* material() const;
};

} // namespace spin
