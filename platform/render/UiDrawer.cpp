/*
 * Turns canvases and text meshes into one CPU list of quads and draws it in batches. prepare()
 * comes first in a frame: it refills the vertex list and files the batches under plain screen
 * canvases, those above the first camera canvas, those tied to a camera, or world space. All four
 * lists point into the same vertices by quad number, so the first draw with batches uploads
 * everything and later ones reuse it. Order within a list is paint order, because batches blend
 * over each other and write no depth.
 */
#include "platform/render/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Font.h"
#include "platform/render/GpuResources.h"
#include "platform/render/ShaderSources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Utf8.h"

namespace spin {
namespace {
// The font a text draws with: its own when that is a real face, else the game's.
Font* drawingFont(const FontMetrics& metrics) {
    if (auto* f = dynamic_cast<const Font*>(&metrics)) return const_cast<Font*>(f); // the atlas fills lazily
    return Font::gameFont().get();
}

// An outline width in text units as a step in the atlas's distance values.
float outlineStep(float units, float size) {
    if (units <= 0 || size <= 0) return 0;
    // At a size of twice baseSize, 4 units are 2 atlas pixels. distanceScale over 255 then turns
    // pixels into a step on the 0 to 1 scale, and the cap stops very wide outlines from growing
    // further.
    const float atlasPixels = units * Font::baseSize / size;
    return std::min(atlasPixels * Font::distanceScale / 255.0f, 0.45f);
}
} // namespace

bool UiDrawer::init(GlslDialect dialect) {
    using namespace shaders;
    if (!text_.build(text.name, text.vertex, text.fragment, dialect)) return false;
    if (!picture_.build(ui.name, ui.vertex, ui.fragment, dialect)) return false;
    textViewProj_ = text_.uniform("u_viewProj");
    textAtlas_ = text_.uniform("u_atlas");
    textGlow_ = text_.uniform("u_glowAmount");
    textAtlasSize_ = text_.uniform("u_atlasSize");
    pictureViewProj_ = picture_.uniform("u_viewProj");
    pictureTexture_ = picture_.uniform("u_texture");
    pictureGlow_ = picture_.uniform("u_glowAmount");

    // GL buffers are made only after both programs have built, so a first init that fails leaves
    // these ids at 0 and release() skips them.
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this index buffer binding, so later code only has to bind vao_ to
    // get the indices as well.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(Vertex);
    auto attrib = [&](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(Vertex, position));
    attrib(1, 2, offsetof(Vertex, uv));
    attrib(2, 4, offsetof(Vertex, color));
    attrib(3, 4, offsetof(Vertex, style));
    attrib(4, 4, offsetof(Vertex, outline));
    glBindVertexArray(0);

    white_ = gpu::makeWhiteTexture();
    vertices_.reserve(4096);
    return true;
}

void UiDrawer::release() {
    text_.release();
    picture_.release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (white_) glDeleteTextures(1, &white_);
    vao_ = vbo_ = ibo_ = white_ = 0;
    // The recorded capacities must go with the buffers; otherwise an upload after a new init would
    // believe the fresh, empty buffers already had room.
    vboBytes_ = indexQuads_ = 0;
}

void UiDrawer::prepare() {
    vertices_.clear();
    overlay_.clear();
    world_.clear();
    cameraOverlay_.clear();
    overlayAbove_.clear();
    bool cameraCanvasSeen = false; // canvases come in sorting order
    uploaded_ = false;
    for (Canvas* c : Canvas::drawOrder()) {
        // A ScreenCamera canvas with no camera, or a disabled one, leaves the first branch and is
        // filed by the tests below it.
        const Component* camera = c->renderMode == RenderMode::ScreenCamera ? c->worldCamera.get() : nullptr;
        if (camera && camera->isActiveAndEnabled()) {
            cameraCanvasSeen = true;
            // The address is later compared as a raw pointer, so drawCameraOverlay() and
            // drawsCanvasFor() need the same Component address to find these batches.
            preparingCamera_ = camera;
            prepareCanvas(*c, cameraOverlay_, 0);
            // Without this reset, the following canvases would carry the camera in their batches,
            // and the plain overlay draws, which ask for a null camera, would skip them.
            preparingCamera_ = nullptr;
        } else if (c->isScreenSpace())
            prepareCanvas(*c, cameraCanvasSeen ? overlayAbove_ : overlay_, 0);
        else
            prepareCanvas(*c, world_, c->gameObject().layer);
    }
    for (TextMesh* tm : TextMesh::all()) {
        if (tm->text.empty() || tm->color.a <= 0) continue;
        Font* font = drawingFont(tm->metrics());
        if (!font) continue;
        // The scale is applied first, on the right: glyph positions in layout units are resized,
        // then placed by the transform.
        const Mat4 toWorld = glm::scale(tm->transform().localToWorld(), Vec3(tm->unitScale()));
        Batch key;
        key.layer = tm->gameObject().layer;
        key.font = font;
        addText(*font, tm->layout(), tm->text, static_cast<float>(tm->fontSize), toWorld, {tm->color}, Vec2(0), world_,
                key);
    }
}

// Appends one canvas to the given list in the order collectGraphics() returns, which becomes the
// paint order. graphics_ is scratch space, kept as a member to reuse its memory.
void UiDrawer::prepareCanvas(Canvas& canvas, std::vector<Batch>& batches, int layer) {
    graphics_.clear();
    canvas.collectGraphics(graphics_);
    for (Graphic* g : graphics_) addGraphic(*g, batches, layer);
}

// Adds one graphic with its shadow copies first, so that it paints over them. A graphic that is
// neither text, image nor raw image adds nothing.
void UiDrawer::addGraphic(Graphic& g, std::vector<Batch>& batches, int layer) {
    if (!g.isActiveAndEnabled()) return;
    const Color color = g.finalColor();
    if (color.a <= 0) return;
    Batch key;
    key.layer = layer;
    key.camera = preparingCamera_;
    Rect clip;
    if (layer == 0 && g.clipRect(clip)) {
        if (clip.width <= 0 || clip.height <= 0) return; // masked away entirely
        key.clipped = true;
        key.clip = clip;
    }
    shadows_.clear();
    for (const auto& c : g.gameObject().components())
        if (auto* s = componentTypes::as<Shadow>(c.get()); s && s->isActiveAndEnabled()) shadows_.push_back(s);
    const Mat4& toWorld = g.rectTransform().transform().localToWorld();
    // A w of 0 leaves out the translation: with a scale of 3 and a position of (100, 50), a local
    // offset of (2, -2) becomes (6, -6), not a point near (106, 44).
    auto worldOffset = [&](Vec2 local) { return Vec3(toWorld * Vec4(local.x, local.y, 0, 0)); };

    if (auto* text = dynamic_cast<Text*>(&g)) {
        if (text->text.empty()) return;
        Font* font = drawingFont(text->metrics());
        if (!font) return;
        key.font = font;
        const float size = static_cast<float>(text->fontSize);
        const TextLayout& layout = text->layout();
        TextLook look{color};
        for (Shadow* s : shadows_) {
            if (auto* o = dynamic_cast<Outline*>(s)) { // an outline is the distance field's own
                // Only the first outline with a width above zero counts. The larger axis sets the
                // width, so an effectDistance of (1, -2) gives 2 units.
                if (look.outlineUnits == 0) {
                    look.outlineColor = o->finalColor(g);
                    look.outlineUnits = std::max(std::abs(o->effectDistance.x), std::abs(o->effectDistance.y));
                }
                continue;
            }
            // Text offsets stay in local units, because addText() shifts the pen before applying
            // toWorld.
            for (int i = 0; i < s->copyCount(); ++i)
                addText(*font, layout, text->text, size, toWorld, {s->finalColor(g)}, s->copyOffset(i), batches, key);
        }
        addText(*font, layout, text->text, size, toWorld, look, Vec2(0), batches, key);
        return;
    }
    UiQuad quad;
    if (auto* image = dynamic_cast<Image*>(&g)) {
        quad = image->quad();
        if (image->sprite && image->sprite->texture) key.picture = image->sprite->texture.get();
    } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
        quad = raw->quad();
        key.picture = raw->texture.get();
    } else {
        return;
    }
    // An Outline on a picture takes this path too, as a Shadow whose copyCount() and copyOffset()
    // place the copies. The corners are used as quad() gives them, without toWorld, so the offset
    // is converted separately.
    for (Shadow* s : shadows_)
        for (int i = 0; i < s->copyCount(); ++i)
            addPicture(quad.corners, quad.uv, s->finalColor(g), worldOffset(s->copyOffset(i)), batches, key);
    addPicture(quad.corners, quad.uv, color, Vec3(0), batches, key);
}

// Continues the last batch only if its kind matches and its quads end where the next one starts.
// The second test matters because the lists share the vertices: if an overlay batch holds quads 0
// to 4 and a world canvas adds 5 to 7, the next overlay quad is 8, and 0 + 5 is not 8, so a new
// batch opens.
void UiDrawer::openBatch(std::vector<Batch>& batches, const Batch& key) {
    const auto quads = static_cast<std::uint32_t>(vertices_.size() / 4);
    if (!batches.empty() && batches.back().sameKind(key) && batches.back().firstQuad + batches.back().quads == quads)
        return;
    Batch b = key;
    b.firstQuad = quads;
    b.quads = 0;
    batches.push_back(b);
}

void UiDrawer::addPicture(const Vec3 (&corners)[4], const Vec2 (&uv)[4], Color color, Vec3 offset,
                          std::vector<Batch>& batches, const Batch& key) {
    if (color.a <= 0) return;
    openBatch(batches, key);
    const Vec4 c = color.vec();
    // Exactly four vertices go in per quad; the divisions by 4 and the index pattern in upload()
    // depend on it.
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i] + offset, uv[i], c, Vec4(0), Vec4(0)});
    ++batches.back().quads;
}

void UiDrawer::addText(Font& font, const TextLayout& layout, const std::string& text, float size, const Mat4& toWorld,
                       const TextLook& look, Vec2 offset, std::vector<Batch>& batches, const Batch& key) {
    // Text with a transparent fill is still drawn when its outline is visible.
    if (look.color.a <= 0 && look.outlineColor.a <= 0) return;
    openBatch(batches, key);
    // Glyph sizes and offsets are stored at baseSize, so at half that size k is 0.5 and a glyph 20
    // wide covers 10 units. Kerning and advance receive the size themselves and are not multiplied
    // by k.
    const float k = size / Font::baseSize;
    const Vec4 color = look.color.vec();
    const Vec4 style(0, outlineStep(look.outlineUnits, size), 0, 0);
    const Vec4 outline = look.outlineColor.vec();
    for (const TextLine& line : layout.lines()) {
        float penX = line.origin.x + offset.x;
        const float baseY = line.origin.y + offset.y;
        // Zero marks the start of a line, so no kerning is applied across a line break.
        char32_t prev = 0;
        const std::size_t end = std::min<std::size_t>(line.end, text.size());
        for (std::size_t i = line.begin; i < end;) {
            const char32_t cp = utf8::next(text, i);
            if (prev) penX += font.kerning(prev, cp, size);
            prev = cp;
            const Font::Glyph& g = font.glyph(cp);
            if (!g.empty) {
                const float x0 = penX + g.offset.x * k, x1 = x0 + g.size.x * k;
                // Here y points up and offset.y is the glyph's top above the baseline. With k at
                // 1, a baseline of 10, an offset of 8 and a height of 12, the quad runs from 6 to
                // 18, reaching 4 below the baseline.
                const float y1 = baseY + g.offset.y * k, y0 = y1 - g.size.y * k;
                // Atlas pixels, not fractions: the atlas may grow taller later in
                // this frame, and the shader divides by its size at draw time.
                const float u0 = static_cast<float>(g.x), u1 = u0 + g.size.x;
                const float vTop = static_cast<float>(g.y), vBottom = vTop + g.size.y;
                auto corner = [&](float x, float y) { return Vec3(toWorld * Vec4(x, y, 0, 1)); };
                // The corners go bottom left, top left, top right, bottom right, which the index
                // pattern splits along the diagonal from the first to the third.
                vertices_.push_back({corner(x0, y0), {u0, vBottom}, color, style, outline});
                vertices_.push_back({corner(x0, y1), {u0, vTop}, color, style, outline});
                vertices_.push_back({corner(x1, y1), {u1, vTop}, color, style, outline});
                vertices_.push_back({corner(x1, y0), {u1, vBottom}, color, style, outline});
                ++batches.back().quads;
            }
            // Empty glyphs advance the pen too, so a space takes up width without adding a quad.
            penX += font.advance(cp, size);
        }
    }
}

// Sends the frame's vertices to GL once; prepare() clears uploaded_ to ask for it again. The
// vertex array is bound first because the index data goes into the buffer it records.
void UiDrawer::upload() {
    if (uploaded_) return;
    uploaded_ = true;
    glBindVertexArray(vao_);
    const std::size_t quads = vertices_.size() / 4;
    if (quads > indexQuads_) {
        // The index pattern is the same in every frame, so it is rewritten only on growth.
        // Doubling keeps that rare: with room for 100 quads, needing 120 makes room for 200.
        indexQuads_ = std::max<std::size_t>(quads, indexQuads_ * 2);
        indices_.resize(indexQuads_ * 6);
        for (std::size_t q = 0; q < indexQuads_; ++q) {
            const auto b = static_cast<std::uint32_t>(q * 4);
            // Two triangles per quad: quad 2 starts at vertex 8 and gives 8, 9, 10 and 8, 10, 11.
            const std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(quad, quad + 6, indices_.begin() + static_cast<std::ptrdiff_t>(q * 6));
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                     indices_.data(), GL_STATIC_DRAW);
    }
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Storage only grows, at least doubling, and is allocated without data; the call below then
    // fills just the part in use.
    if (bytes > vboBytes_) {
        vboBytes_ = std::max(bytes, vboBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
}

void UiDrawer::drawBatches(const std::vector<Batch>& batches, const Mat4& viewProjection, bool screen,
                           std::uint32_t cullingMask, const void* camera) {
    if (batches.empty()) return;
    upload();
    glBindVertexArray(vao_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // World quads are tested against the scene's depth but write none, so overlapping glyphs and
    // pictures do not cut holes in each other.
    glDepthMask(GL_FALSE);
    if (screen) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW); // seen from the front through the view's z mirror
    }
    glActiveTexture(GL_TEXTURE0);
    const Shader* bound = nullptr;
    for (const Batch& b : batches) {
        // Text without visible glyphs can leave a batch of no quads. A null camera selects the
        // batches that belong to no camera.
        if (b.quads == 0 || b.camera != camera) continue;
        // The range is checked before the shift, which is undefined for counts outside 0 to 31.
        // Layer 5 tests bit value 32.
        if (!screen && (b.layer < 0 || b.layer > 31 || !(cullingMask & (1u << b.layer)))) continue;
        const Shader* want = b.font ? &text_ : &picture_;
        // The matrix and sampler are set only when the program changes, so runs of text or of
        // pictures share them.
        if (want != bound) {
            want->use();
            glUniformMatrix4fv(b.font ? textViewProj_ : pictureViewProj_, 1, GL_FALSE, &viewProjection[0][0]);
            glUniform1i(b.font ? textAtlas_ : pictureTexture_, 0);
            glUniform1f(b.font ? textGlow_ : pictureGlow_, 0);
            bound = want;
        }
        GLuint tex = white_;
        if (b.font) {
            tex = gpu::fontAtlas(*b.font);
            // Set for each text batch, since the next one may use another font while the program
            // stays bound.
            glUniform2f(textAtlasSize_, static_cast<float>(b.font->atlasWidth()),
                        static_cast<float>(b.font->atlasHeight()));
        } else if (b.picture) {
            // If no texture comes back, white stays bound and the quad is still drawn.
            if (GLuint t = gpu::texture(*b.picture)) tex = t;
        }
        glBindTexture(GL_TEXTURE_2D, tex);
        if (screen && b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Rounding outwards keeps partly covered pixels: x 10.4 with width 5.2 ends at 15.6,
            // so the scissor runs from 10 to 16, 6 pixels wide.
            const int x0 = static_cast<int>(std::floor(b.clip.x)), y0 = static_cast<int>(std::floor(b.clip.y));
            const int x1 = static_cast<int>(std::ceil(b.clip.x + b.clip.width));
            const int y1 = static_cast<int>(std::ceil(b.clip.y + b.clip.height));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The offset is in bytes: a batch starting at quad 3 begins 3 * 6 * 4 = 72 bytes into the
        // index buffer.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.quads * 6), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++drawCalls_;
    }
    // Scissor and vertex array are reset here, but blending, depth and culling stay as set above,
    // so whoever draws next must choose its own.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void UiDrawer::drawWorld(const Mat4& viewProjection, std::uint32_t cullingMask) {
    drawBatches(world_, viewProjection, false, cullingMask);
}

bool UiDrawer::drawsCanvasFor(const void* camera) const {
    // Batches without quads are ignored, so a canvas with nothing to show does not count.
    return std::any_of(cameraOverlay_.begin(), cameraOverlay_.end(),
                       [camera](const Batch& b) { return b.quads > 0 && b.camera == camera; });
}

void UiDrawer::drawOverlayAbove(int width, int height) {
    if (overlayAbove_.empty()) return;
    // One unit is one pixel with the origin at the bottom left, the same space glScissor uses, so
    // clip rectangles need no conversion. The deep z range keeps tilted elements from being cut
    // off.
    const Mat4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1e5f, 1e5f);
    glViewport(0, 0, width, height);
    drawBatches(overlayAbove_, pixels, true, 0);
}

void UiDrawer::drawCameraOverlay(const void* camera, int width, int height) {
    if (!drawsCanvasFor(camera)) return;
    const Mat4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1e5f, 1e5f);
    // This covers the whole target, so a camera with a smaller viewport has to set its own again
    // before drawing its objects.
    glViewport(0, 0, width, height);
    drawBatches(cameraOverlay_, pixels, true, 0, camera);
}

void UiDrawer::drawOverlay(int width, int height) {
    const Mat4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1e5f, 1e5f);
    glViewport(0, 0, width, height);
    // The mask of 0 hides nothing, because layers are tested only for world batches.
    drawBatches(overlay_, pixels, true, 0);
}

} // namespace spin
