#pragma once
// Offscreen targets of one frame: the scene (picture, glow, depth) at the
// scene size and the bloom chain at 1/2, 1/4 and 1/8 of it, two textures
// per level for the two blur directions. All 8-bit RGBA, which GL ES 3.0 can
// render to without extensions. When the scene is drawn smaller than the
// drawable (a render scale below 1), a drawable-sized output target takes the
// scaled-up scene and the interface drawn over it at full size; otherwise the
// scene target is the output.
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

    // (Re)creates the targets when a size changed; false if GL refused.
    bool ensure(int width, int height) { return ensure(width, height, width, height); }
    bool ensure(int outputWidth, int outputHeight, int sceneWidth, int sceneHeight);
    void release();

    // The scene target's size.
    int width() const { return width_; }
    int height() const { return height_; }
    // The finished picture's size and framebuffer.
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    GLuint outputFbo() const { return outputFbo_ ? outputFbo_ : sceneFbo; }
    bool scaled() const { return outputFbo_ != 0; }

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
    int outputWidth_ = 0, outputHeight_ = 0;
    GLuint outputFbo_ = 0, outputColor_ = 0, outputDepth_ = 0;
};

} // namespace spin
