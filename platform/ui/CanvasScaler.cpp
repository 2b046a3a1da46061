#include "platform/ui/CanvasScaler.h"

#include <cmath>

namespace spin {

float CanvasScaler::scaleFor(Vec2 screen) const {
    if (mode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    if (mode == ScaleMode::Expand) return std::fmin(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Blending in log space keeps the result symmetric: half-way between a 2x wide
    // and a 0.5x tall window is 1x, not 1.25x.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    float m = std::fmin(std::fmax(matchWidthOrHeight, 0.0f), 1.0f);
    return std::exp2(w + (h - w) * m);
}

} // namespace spin
