#pragma once
// Everything on screen: for each camera in depth order, its clear or sky,
// the opaque renderers front to back, the transparent ones back to front,
// particles, world-space canvases and text, then its bloom; after the last
// camera, the screen canvases. Split into a CPU prepare step and a GL
// submit step (see Renderer.h).
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/BloomPass.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleDrawer.h"
#include "platform/render/Shader.h"
#include "platform/render/UiDrawer.h"

namespace spin {

class Camera;
class Mesh;
class RenderTargets;

class SceneDrawer {
public:
    bool init(GlslDialect dialect);
    void release();

    // CPU: gathers what each camera draws. With `reduced` (the scene is drawn
    // below the window's resolution, as on a software renderer), meshes that
    // cover only a few pixels are drawn with their coarse copy.
    void prepare(int width, int height, bool reduced = false);
    // GL: draws it into the scene target. With `windowOutput`, a scene drawn
    // small may be scaled up straight into the window's framebuffer (0) with
    // the interface over it, saving a full-size copy; true when it was.
    bool submit(const RenderTargets& targets, bool windowOutput = false);

    int drawCalls() const { return drawCalls_; }
    int triangles() const { return triangles_; }
    int cameraCount() const { return static_cast<int>(passCount_); }

private:
    struct DrawItem {
        const Mesh* mesh;
        const Material* material;
        Mat4 model;
        glm::mat3 normalMatrix;
        float distance;      // from the camera, for sorting
        bool mirrored;       // negative scale: the winding flips
        std::uint32_t order; // place in the renderer list, to break ties
    };
    struct Pass {
        Camera* camera = nullptr;
        Mat4 view{1}, projection{1}, viewProjection{1};
        Vec3 position{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
        int x = 0, y = 0, w = 1, h = 1; // viewport in pixels
        std::vector<DrawItem> opaque;
        std::vector<DrawItem> transparent;
        bool bloom = false;
        BloomParams bloomParams;
    };
    struct LitUniforms {
        GLint model, viewProj, normalMatrix, color, glow, lightDir, lightColor, ambient, cameraPos, fog, fogColor,
            specular, unlit, useTexture, texture;
    };

    void preparePass(Pass& pass, Camera& cam, int width, int height, bool reduced);
    // One camera's pass: clear, sky, its screen canvas, its objects, its bloom.
    void drawPass(std::size_t i, const RenderTargets& targets, bool onOutput);
    void bindOutput(const RenderTargets& targets) const;
    void clearPass(const Pass& pass);
    void drawSky(const Pass& pass);
    void setFrameUniforms(const Pass& pass);
    void drawItems(const std::vector<DrawItem>& items, bool transparent);

    void drawUpscaled(const RenderTargets& targets);

    Shader lit_, sky_, upscale_;
    LitUniforms u_{};
    BloomPass bloom_;
    ParticleDrawer particles_;
    UiDrawer ui_;
    GLuint emptyVao_ = 0;
    GLuint white_ = 0;
    std::vector<Pass> passes_;
    std::size_t passCount_ = 0;
    GLuint outputFbo_ = 0; // where this frame's finished picture goes
    int drawCalls_ = 0;
    int triangles_ = 0;
};

} // namespace spin
