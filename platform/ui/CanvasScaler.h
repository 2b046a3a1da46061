#pragma once
// How a screen canvas scales with the window.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace spin {

enum class ScaleMode {
    ConstantPixelSize,   // one canvas unit is `scaleFactor` pixels
    ScaleWithScreenSize, // units follow the window against a reference resolution
    Expand               // the whole reference fits the window: the tighter of width and height decides
};

class CanvasScaler : public Component {
public:
    // Expand keeps every layout made for the reference on a window of any shape:
    // a window narrower than 9:16 scales by its width, any other by its height.
    ScaleMode mode = ScaleMode::Expand;
    Vec2 referenceResolution{1080, 1920};
    // ScaleWithScreenSize: 0 matches the width, 1 the height; in between blends the two logarithmically.
    float matchWidthOrHeight = 1;
    float scaleFactor = 1;

    // Screen pixels per canvas unit for a window of `screen` pixels.
    float scaleFor(Vec2 screen) const;
};

} // namespace spin
