#pragma once
// The renderer: stage 6 of the frame loop. It needs a current GL 3.3 context
// (the window's, or a test's) and is never created headless.
//
// A frame is two halves, kept apart so their costs can be told apart:
//   prepare: walk the cameras, cull and sort the renderers, fill the particle
//            and text buffers - the renderer's own CPU work;
//   submit:  issue GL for every camera into the scene target (colour + glow +
//            depth), run bloom after the camera that has it, draw the
//            interface over everything, then copy the picture to the window.
// The finished picture stays in the output target until the next frame, so
// screenshots and tests read exactly what the window shows. A scene drawn
// small is finished straight in the window's back buffer when nothing needs
// the output target's depth: one full-size copy fewer, which a software
// rasteriser feels. Screenshots then read that buffer, so take them before
// the swap.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Math.h"
#include "platform/render/Shader.h"

namespace spin {

class Camera;

// A read-back RGBA picture, rows from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Channels of the pixel at x, y with y from the top; zeros outside.
    Color at(int x, int y) const;
};

struct RenderStats {
    double prepareMs = 0; // CPU: culling, sorting, building buffers
    double submitMs = 0;  // GL calls, including the wait for the GPU when finishEachFrame is on
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
};

class Renderer : public System {
public:
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds programs and targets; logs one line and returns false on failure.
    bool init(GlslDialect dialect = GlslDialect::Desktop330);
    // Releases every GL object (call while the context is still current).
    void shutdown();

    // Size of the drawable in pixels; the window sets it every frame.
    void setTargetSize(int width, int height);
    // The 3D scene is drawn at this fraction of the drawable's width and
    // height (clamped to 0.25 .. 1) and scaled up; the interface stays at full
    // size. On a fill-bound renderer the scene's cost falls with the square.
    void setRenderScale(float scale);
    float renderScale() const;
    int targetWidth() const;
    int targetHeight() const;

    // Stage 6.
    void render() override;

    // The picture of the last frame.
    Pixels readPixels() const;
    // Writes the last frame as a PNG; logs one line and returns false on failure.
    bool writeScreenshot(const std::string& path) const;

    // Waits for the GPU at the end of every frame so submitMs includes the
    // driver's work (measurements only: it costs the overlap of CPU and GPU).
    void setFinishEachFrame(bool on) { finishEachFrame_ = on; }
    const RenderStats& stats() const { return stats_; }

    // Copies the finished picture to the window's framebuffer (0).
    void setPresentToWindow(bool on) { present_ = on; }

private:
    struct State;
    std::unique_ptr<State> s_;
    RenderStats stats_;
    bool finishEachFrame_ = false;
    bool present_ = true;
};

} // namespace spin
