#pragma once
// The bloom chain: bright pass into half size, blur, two smaller levels,
// then the levels added back onto the scene picture.
#include "platform/math/Math.h"
#include "platform/render/Shader.h"

namespace spin {

class RenderTargets;

struct BloomParams {
    float intensity = 1;
    float threshold = 0.6f;
    Color thresholdColor = Color::white();
    float spread = 1.5f;
};

class BloomPass {
public:
    bool init(GlslDialect dialect);
    void release();
    // Reads the scene target's picture and glow, adds the bloom to its picture.
    // Expects an empty vertex array bound.
    void run(const RenderTargets& targets, const BloomParams& params);
    int drawCalls() const { return drawCalls_; }

private:
    Shader bright_, blur_, down_, composite_;
    int drawCalls_ = 0;
};

} // namespace spin
