#pragma once
// Draws the interface model: the screen canvases over the finished 3D
// picture in canvas order, and the world-space canvases and text meshes
// inside every camera pass that sees their layer. A screen canvas meant for
// a camera (ScreenCamera with an enabled worldCamera) is drawn at the start of
// that camera's pass instead, so the 3D objects the camera draws stand in
// front of it (a model shown on a banner). Such cameras draw after the screen
// canvases sorted below the first camera canvas; those sorted at or above it
// are drawn last.
//
// prepare() walks the model once per frame into one vertex list of quads
// (pictures and glyphs share a layout) cut into batches wherever the
// program, the texture or the clip rectangle changes; the draw calls then
// only upload that list and issue the batches.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Shader.h"
#include "platform/ui/Rect.h"

namespace spin {

class Canvas;
class Font;
class Graphic;
class Shadow;
class TextLayout;
struct UiTexture;

class UiDrawer {
public:
    bool init(GlslDialect dialect);
    void release();

    // CPU: the quads of every canvas and text mesh.
    void prepare();
    // GL: world-space canvases and text meshes on the layers of `cullingMask`.
    void drawWorld(const Mat4& viewProjection, std::uint32_t cullingMask);
    // GL: screen canvases sorted below every camera canvas, over the plain camera passes.
    void drawOverlay(int width, int height);
    // GL: the screen canvases drawn for `camera`, as a backdrop of its pass.
    void drawCameraOverlay(const void* camera, int width, int height);
    // True when a screen canvas is drawn for `camera` this frame.
    bool drawsCanvasFor(const void* camera) const;
    // GL: screen canvases sorted above the first camera canvas, over everything.
    void drawOverlayAbove(int width, int height);

    int drawCalls() const { return drawCalls_; }
    void resetCounters() { drawCalls_ = 0; }

private:
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Vec4 color;
        Vec4 style;   // x softness, y outline width
        Vec4 outline; // outline colour
    };
    struct Batch {
        std::uint32_t firstQuad = 0, quads = 0;
        const UiTexture* picture = nullptr; // pictures: none is plain colour
        Font* font = nullptr;               // text: the atlas to sample
        bool clipped = false;
        Rect clip;
        int layer = 0;
        const void* camera = nullptr; // the camera a screen canvas is drawn for, if any
        bool sameKind(const Batch& o) const {
            return picture == o.picture && font == o.font && clipped == o.clipped && layer == o.layer &&
                   camera == o.camera && (!clipped || clip == o.clip);
        }
    };
    struct TextLook {
        Color color;
        Color outlineColor = Color::clear();
        float outlineUnits = 0; // outline width in the text's own units
    };

    void prepareCanvas(Canvas& canvas, std::vector<Batch>& batches, int layer);
    void addGraphic(Graphic& g, std::vector<Batch>& batches, int layer);
    void addPicture(const Vec3 (&corners)[4], const Vec2 (&uv)[4], Color color, Vec3 offset,
                    std::vector<Batch>& batches, const Batch& key);
    void addText(Font& font, const TextLayout& layout, const std::string& text, float size, const Mat4& toWorld,
                 const TextLook& look, Vec2 offset, std::vector<Batch>& batches, const Batch& key);
    void openBatch(std::vector<Batch>& batches, const Batch& key);
    void upload();
    void drawBatches(const std::vector<Batch>& batches, const Mat4& viewProjection, bool screen,
                     std::uint32_t cullingMask, const void* camera = nullptr);

    Shader text_, picture_;
    GLint textViewProj_ = -1, textAtlas_ = -1, textGlow_ = -1, textAtlasSize_ = -1;
    GLint pictureViewProj_ = -1, pictureTexture_ = -1, pictureGlow_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    std::size_t vboBytes_ = 0, indexQuads_ = 0;
    bool uploaded_ = false;

    std::vector<Vertex> vertices_;
    std::vector<Batch> overlay_, overlayAbove_, world_, cameraOverlay_;
    const void* preparingCamera_ = nullptr; // set while a camera's screen canvas is prepared
    std::vector<Graphic*> graphics_;
    std::vector<Shadow*> shadows_;
    std::vector<std::uint32_t> indices_;
    int drawCalls_ = 0;
};

} // namespace spin
