#pragma once
// Offscreen targets of one frame: the scene (picture, glow, depth) at the
// drawable size and the bloom chain at 1/2, 1/4 and 1/8 of it, two textures
// per level for the two blur directions. All 8-bit RGBA, which GL ES 3.0 can
// render to without extensions.
#include "platform/render/Gl.h"

namespace spin {

struct ColorTarget {
    GLuint texture = 0;
    GLuint fbo = 0;
    int width = 0, height = 0;
};

class RenderTargets {
public:
    ~RenderTargets() { release(); }

    // (Re)creates the targets when the size changed; false if GL refused.
    bool ensure(int width, int height);
    void release();

    int width() const { return width_; }
    int height() const { return height_; }

    GLuint sceneFbo = 0;
    GLuint sceneColor = 0;
    GLuint sceneGlow = 0;
    GLuint sceneDepth = 0;
    static constexpr int bloomLevels = 3;
    ColorTarget bloom[bloomLevels][2];

    // Binds the scene target with both colour outputs, or only the picture.
    void bindScene(bool withGlow) const;

private:
    int width_ = 0, height_ = 0;
};

} // namespace spin
