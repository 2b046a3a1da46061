/*
 * Turns the cameras and mesh renderers into one sorted Pass per camera and then issues the GL
 * calls for them. prepare does the culling, sorting and buffer filling; submit afterwards draws
 * the passes into the scene target, scales the picture up if needed and adds the interface, so
 * prepare has to run first in every frame. A Pass holds plain pointers to its camera, meshes and
 * materials, which therefore must stay alive and in place until submit returns. Pass rectangles
 * are in scene pixels, and drawPass converts them for the time it draws onto a larger output. The
 * drawing steps share GL state, so each sets the depth, blend and program state it relies on.
 */
#include "platform/render/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTargets.h"
#include "platform/render/ShaderSources.h"

namespace spin {
namespace {
// Planes of a view-projection matrix (a, b, c, d with the normal pointing inside).
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        // GLM stores columns, so after the transpose t[0] to t[3] are the matrix's rows.
        const Mat4 t = glm::transpose(m);
        // A point is inside when -w <= x <= w in clip space, and likewise for y and z. As x is row
        // 0 times the point and w is row 3 times it, x >= -w becomes (row 3 + row 0) times the
        // point >= 0. The planes are left unnormalised, because the test below scales both of its
        // sides by the same length.
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    bool intersects(const Bounds& b) const {
        for (const Vec4& p : planes) {
            const Vec3 n(p);
            // Half the box's reach along the plane normal. The box is outside when its centre lies
            // farther behind the plane than that: for the plane (1, 0, 0, 5) and a centre at x =
            // -7 the value is -2, so a half-width of 1 is culled and one of 3 is kept. A box near
            // a frustum corner can pass although it is not visible, which costs a draw but loses
            // nothing.
            const float r = glm::dot(b.extents, glm::abs(n));
            if (glm::dot(n, b.center) + p.w < -r) return false;
        }
        return true;
    }
};

// Below this radius on screen, in scene pixels, a coarse copy of a round
// mesh looks the same as the full one.
constexpr float coarseBelowPixels = 12;

bool layerVisible(std::uint32_t mask, int layer) {
    // The range is tested before the shift, since shifting a 32-bit value by 32 or more, or by a
    // negative count, is undefined. A mask of 5 shows layers 0 and 2.
    return layer >= 0 && layer < 32 && (mask & (1u << static_cast<unsigned>(layer))) != 0;
}
} // namespace

// Stops at the first failure and leaves what was already built for release to free; Renderer::init
// gets there through shutdown.
bool SceneDrawer::init(GlslDialect dialect) {
    using namespace shaders;
    if (!lit_.build(lit.name, lit.vertex, lit.fragment, dialect)) return false;
    if (!sky_.build(sky.name, sky.vertex, sky.fragment, dialect)) return false;
    if (!upscale_.build(upscale.name, upscale.vertex, upscale.fragment, dialect)) return false;
    if (!bloom_.init(dialect)) return false;
    if (!particles_.init(dialect)) return false;
    if (!ui_.init(dialect)) return false;
    const GLuint p = lit_.id();
    // The locations are assigned by position, so their order has to follow the order of the
    // members of u_. A name the linked program does not use yields -1, which glUniform calls
    // ignore.
    u_ = {glGetUniformLocation(p, "u_model"),        glGetUniformLocation(p, "u_viewProj"),
          glGetUniformLocation(p, "u_normalMatrix"), glGetUniformLocation(p, "u_color"),
          glGetUniformLocation(p, "u_glow"),         glGetUniformLocation(p, "u_lightDir"),
          glGetUniformLocation(p, "u_lightColor"),   glGetUniformLocation(p, "u_ambient"),
          glGetUniformLocation(p, "u_cameraPos"),    glGetUniformLocation(p, "u_fog"),
          glGetUniformLocation(p, "u_fogColor"),     glGetUniformLocation(p, "u_specular"),
          glGetUniformLocation(p, "u_unlit"),        glGetUniformLocation(p, "u_useTexture"),
          glGetUniformLocation(p, "u_texture")};
    // A core profile context refuses to draw without a vertex array bound; this one serves the
    // draws that read no vertex buffers, such as the sky and the upscale.
    glGenVertexArrays(1, &emptyVao_);
    white_ = gpu::makeWhiteTexture();
    return true;
}

void SceneDrawer::release() {
    lit_.release();
    sky_.release();
    upscale_.release();
    bloom_.release();
    particles_.release();
    ui_.release();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (white_) glDeleteTextures(1, &white_);
    emptyVao_ = white_ = 0;
}

// Touches one Pass per camera, in the order of Camera::allSorted, and the index i is also the key
// under which the particles are prepared here and drawn in drawPass.
void SceneDrawer::prepare(int width, int height, bool reduced) {
    const auto& cams = Camera::allSorted();
    // The list only grows, so the item vectors keep their memory between frames. Entries from
    // passCount_ on are leftovers of earlier frames, which is why loops stop at passCount_ and not
    // at passes_.size().
    if (passes_.size() < cams.size()) passes_.resize(cams.size());
    passCount_ = cams.size();
    particles_.beginFrame(passCount_);
    ui_.prepare();
    for (std::size_t i = 0; i < cams.size(); ++i) {
        Pass& pass = passes_[i];
        preparePass(pass, *cams[i], width, height, reduced);
        // Comes after preparePass, which fills in the position and forward direction passed here.
        particles_.prepare(i, *cams[i], pass.position, pass.forward);
    }
}

void SceneDrawer::preparePass(Pass& pass, Camera& cam, int width, int height, bool reduced) {
    pass.camera = &cam;
    pass.view = cam.viewMatrix();
    pass.projection = cam.projectionMatrix();
    pass.viewProjection = pass.projection * pass.view;
    pass.position = cam.transform().position();
    pass.right = cam.transform().right();
    pass.up = cam.transform().up();
    pass.forward = cam.transform().forward();
    const Vec4 vp = cam.viewport;
    // The viewport is in fractions of the scene: (0.5, 0, 0.5, 1) on 1280 x 720 gives x 640, y 0
    // and a size of 640 x 720. Width and height are at least 1, so a sliver of a camera still has
    // a valid rectangle.
    pass.x = static_cast<int>(std::lround(vp.x * static_cast<float>(width)));
    pass.y = static_cast<int>(std::lround(vp.y * static_cast<float>(height)));
    pass.w = std::max(1, static_cast<int>(std::lround(vp.z * static_cast<float>(width))));
    pass.h = std::max(1, static_cast<int>(std::lround(vp.w * static_cast<float>(height))));

    pass.opaque.clear();
    pass.transparent.clear();
    const Frustum frustum(pass.viewProjection);
    const Vec3 forward = pass.forward;
    // Screen pixels per world unit of size at distance 1 (perspective) or at any distance (orthographic).
    const bool perspective = pass.projection[3][3] == 0;
    // Clip space is 2 units high, hence the half. A perspective projection has 0 in its last
    // element and still needs the division by distance. With a 60 degree field of view and a
    // height of 720 this is 1.732 * 0.5 * 720, about 624.
    const float pixelsPerUnit = pass.projection[1][1] * 0.5f * static_cast<float>(pass.h);
    for (MeshRenderer* r : MeshRenderer::all()) {
        const Material* mat = r->sharedMaterial().get();
        // Renderers without a mesh, a material or indices are skipped here, so drawItems can
        // follow both pointers unchecked.
        if (!r->mesh || !mat || r->mesh->indices.empty()) continue;
        if (!layerVisible(cam.cullingMask, r->gameObject().layer)) continue;
        const Mat4& model = r->transform().localToWorld();
        const Bounds world = transformBounds(r->mesh->bounds(), model);
        if (!frustum.intersects(world)) continue;
        DrawItem item;
        item.mesh = r->mesh.get();
        item.material = mat;
        item.model = model;
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling,
        // where the model matrix itself would tilt them.
        item.normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        // Depth along the view direction, not the straight-line distance; it can be zero or
        // negative for a large box that surrounds the camera.
        item.distance = glm::dot(world.center - pass.position, forward);
        if (reduced && item.mesh->coarse) {
            const float radius = glm::length(world.extents);
            // In perspective the size estimate only makes sense with the whole bounding sphere in
            // front of the camera. A distance of -5 would give a negative pixel size, which would
            // pass as tiny and coarsen a mesh right at the camera.
            const bool ahead = !perspective || item.distance > radius;
            // Continuing with 624 pixels per unit, a radius of 0.5 covers 15.6 pixels at distance
            // 20 and keeps the full mesh; at distance 30 it covers 10.4, below 12, and takes the
            // coarse one.
            const float pixels = radius * pixelsPerUnit / (perspective ? item.distance : 1.0f);
            if (ahead && pixels < coarseBelowPixels) item.mesh = &item.mesh->coarseOrSelf();
        }
        // A negative determinant means an odd number of mirrored axes: a scale of (-1, 1, 1)
        // counts as mirrored, (-1, -1, 1) is only a rotation.
        item.mirrored = glm::determinant(glm::mat3(model)) < 0;
        // Counts both lists, so the number is unique within the pass. The sorts need it as a
        // tie-breaker because std::sort does not preserve the order of equal elements.
        item.order = static_cast<std::uint32_t>(pass.opaque.size() + pass.transparent.size());
        (mat->blend == BlendMode::Opaque ? pass.opaque : pass.transparent).push_back(item);
    }
    // Opaque front to back so hidden pixels fail the depth test early;
    // blended back to front so nearer surfaces blend over farther ones.
    // Ties keep the renderers' list order, so equal distances draw the same way every frame.
    std::sort(pass.opaque.begin(), pass.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    std::sort(pass.transparent.begin(), pass.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });

    // Reset first because the Pass is reused, and last frame's camera at this index may have had
    // bloom.
    pass.bloom = false;
    if (Bloom* b = cam.gameObject().getComponent<Bloom>(); b && b->isActiveAndEnabled() && b->bloomIntensity > 0) {
        pass.bloom = true;
        pass.bloomParams = {b->bloomIntensity, b->bloomThreshold, b->bloomThresholdColor, b->blurSpread};
    }
}

// Returns true when the picture was finished in the window's back buffer; the caller then skips
// its copy and reads screenshots from there.
bool SceneDrawer::submit(const RenderTargets& targets, bool windowOutput) {
    drawCalls_ = 0;
    triangles_ = 0;
    // The window has no depth buffer: a camera drawing a screen canvas after
    // the interface needs the output target's.
    bool direct = windowOutput && targets.scaled();
    for (std::size_t i = 0; i < passCount_ && direct; ++i)
        if (ui_.drawsCanvasFor(passes_[i].camera)) direct = false;
    // Kept for drawUpscaled and bindOutput; 0 is the window's framebuffer.
    outputFbo_ = direct ? 0 : targets.outputFbo();
    glBindVertexArray(emptyVao_);
    // Both outputs have to be enabled, or the glow clear for draw buffer 1 below would reach
    // nothing.
    targets.bindScene(true);
    glViewport(0, 0, targets.width(), targets.height());
    // Clears obey the scissor rectangle and the depth mask, so leftovers of either would leave
    // parts of the targets uncleared.
    glDisable(GL_SCISSOR_TEST);
    // Nothing drawn where no camera looks: black, no glow.
    const float black[4] = {0, 0, 0, 1}, none[4] = {0, 0, 0, 0};
    glClearBufferfv(GL_COLOR, 0, black);
    glClearBufferfv(GL_COLOR, 1, none);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    // Cameras that a screen canvas is drawn for come after the other
    // interface, so their canvas and their models stand in front of it.
    for (std::size_t i = 0; i < passCount_; ++i)
        if (!ui_.drawsCanvasFor(passes_[i].camera)) drawPass(i, targets, false);
    // The scene, drawn small, is scaled up; the interface goes over it at full size.
    if (targets.scaled()) drawUpscaled(targets);
    // Also needed when nothing was scaled: the camera passes leave the glow output enabled, and
    // the interface must write the picture only.
    bindOutput(targets);
    ui_.drawOverlay(targets.outputWidth(), targets.outputHeight());
    for (std::size_t i = 0; i < passCount_; ++i) {
        if (!ui_.drawsCanvasFor(passes_[i].camera)) continue;
        drawPass(i, targets, true);
        // drawPass leaves its own framebuffer, draw buffers and viewport bound, so the output is
        // set up again for whatever is drawn next.
        bindOutput(targets);
    }
    ui_.drawOverlayAbove(targets.outputWidth(), targets.outputHeight());
    // Read before resetCounters, which starts the interface's count afresh for the next frame.
    // Bloom's draws were already added in drawPass.
    drawCalls_ += particles_.drawCalls() + ui_.drawCalls();
    ui_.resetCounters();
    glBindVertexArray(0);
    // Leaves neutral state for code that runs after the frame. An enabled scissor test, for
    // example, would also crop the copy to the window.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return direct;
}

// Draws the scene's colour texture over the output with three vertices that need no buffer. Depth
// test, blending, culling and scissor are off so that no state left by the last camera can hold
// back or mix the copy.
void SceneDrawer::drawUpscaled(const RenderTargets& targets) {
    glBindFramebuffer(GL_FRAMEBUFFER, outputFbo_);
    glViewport(0, 0, targets.outputWidth(), targets.outputHeight());
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    upscale_.use();
    glUniform1i(upscale_.uniform("u_source"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets.sceneColor);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
}

void SceneDrawer::bindOutput(const RenderTargets& targets) const {
    if (targets.scaled()) {
        glBindFramebuffer(GL_FRAMEBUFFER, outputFbo_);
        glViewport(0, 0, targets.outputWidth(), targets.outputHeight());
    } else {
        targets.bindScene(false);
    }
}

// A pass onto the output (a camera drawing a screen canvas, after the
// interface) covers the same share of the picture at the output's size, and
// gets no bloom: the bloom chain works on the scene target.
void SceneDrawer::drawPass(std::size_t i, const RenderTargets& targets, bool onOutput) {
    // The rectangle is swapped for an output-sized one during the pass, because clearPass reads it
    // too, and restored at the end so that the Pass stays in scene pixels.
    Pass& pass = passes_[i];
    const int x = pass.x, y = pass.y, w = pass.w, h = pass.h;
    const bool scaledOutput = onOutput && targets.scaled();
    int targetW = targets.width(), targetH = targets.height();
    if (scaledOutput) {
        // With a 960 x 540 scene and a 1920 x 1080 output both factors are 2, so a camera at x 480
        // with width 480 covers 960 to 1920.
        const float kx = static_cast<float>(targets.outputWidth()) / static_cast<float>(targets.width());
        const float ky = static_cast<float>(targets.outputHeight()) / static_cast<float>(targets.height());
        pass.x = static_cast<int>(std::lround(static_cast<float>(x) * kx));
        pass.y = static_cast<int>(std::lround(static_cast<float>(y) * ky));
        pass.w = static_cast<int>(std::lround(static_cast<float>(w) * kx));
        pass.h = static_cast<int>(std::lround(static_cast<float>(h) * ky));
        targetW = targets.outputWidth();
        targetH = targets.outputHeight();
        // Here outputFbo_ is the same target: submit gives up direct output as soon as one camera
        // draws a screen canvas.
        glBindFramebuffer(GL_FRAMEBUFFER, targets.outputFbo());
    } else {
        targets.bindScene(true);
    }
    glViewport(pass.x, pass.y, pass.w, pass.h);
    clearPass(pass);
    // Placed between the clear and the models, so it is not wiped and the models are drawn after
    // it.
    ui_.drawCameraOverlay(pass.camera, targetW, targetH);
    // Viewport and scissor are set again because the overlay was drawn for the size of the whole
    // target, not for this camera's rectangle.
    glViewport(pass.x, pass.y, pass.w, pass.h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(pass.x, pass.y, pass.w, pass.h);
    setFrameUniforms(pass);
    drawItems(pass.opaque, false);
    // After the opaque scene, so that the pixels it covers are never shaded twice.
    if (pass.camera->clearFlags == CameraClear::Sky) {
        drawSky(pass);
        setFrameUniforms(pass);
    }
    // Has to follow the sky. Blended surfaces write no depth, so a sky drawn after them would pass
    // the depth test and paint over them.
    drawItems(pass.transparent, true);
    particles_.draw(i, pass.viewProjection, pass.right, pass.up);
    ui_.drawWorld(pass.viewProjection, pass.camera->cullingMask);
    if (pass.bloom && !scaledOutput) {
        glBindVertexArray(emptyVao_);
        bloom_.run(targets, pass.bloomParams);
        drawCalls_ += bloom_.drawCalls();
    }
    pass.x = x;
    pass.y = y;
    pass.w = w;
    pass.h = h;
}

void SceneDrawer::clearPass(const Pass& pass) {
    // A viewport does not limit clears, only the scissor does. Without it a second camera in a
    // split screen would wipe the first one's half.
    glEnable(GL_SCISSOR_TEST);
    glScissor(pass.x, pass.y, pass.w, pass.h);
    glDepthMask(GL_TRUE);
    const Camera& cam = *pass.camera;
    const float none[4] = {0, 0, 0, 0};
    switch (cam.clearFlags) {
    case CameraClear::SolidColor: {
        const float bg[4] = {cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1};
        glClearBufferfv(GL_COLOR, 0, bg);
        // On the output target, which has a single colour texture, draw buffer 1 is none and this
        // clear has no effect.
        glClearBufferfv(GL_COLOR, 1, none);
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClear::Sky:
        // The picture is not cleared, since drawSky later fills every pixel that no opaque surface
        // covers. The glow has to go, or an earlier camera's would remain.
        glClearBufferfv(GL_COLOR, 1, none);
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    // Keeps the picture and glow of earlier cameras, so this camera's models are laid over them
    // whatever their depth was.
    case CameraClear::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
    }
}

void SceneDrawer::drawSky(const Pass& pass) {
    const Camera& cam = *pass.camera;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL); // the cleared depth (the far plane) lets it through, any surface stops it
    // The sky adds no depth, so blended surfaces and particles drawn later are still tested
    // against the opaque scene alone.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.use();
    const Mat4 inv = glm::inverse(pass.viewProjection);
    glUniformMatrix4fv(sky_.uniform("u_invViewProj"), 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(sky_.uniform("u_cameraPos"), 1, &pass.position[0]);
    glUniform3f(sky_.uniform("u_top"), cam.skyTop.r, cam.skyTop.g, cam.skyTop.b);
    glUniform3f(sky_.uniform("u_horizon"), cam.skyHorizon.r, cam.skyHorizon.g, cam.skyHorizon.b);
    glUniform3f(sky_.uniform("u_bottom"), cam.skyBottom.r, cam.skyBottom.g, cam.skyBottom.b);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
}

// Sets the values shared by all items of a pass; drawItems adds those of each item. Uniforms stay
// with the program, so the opaque and the transparent list can both use them.
void SceneDrawer::setFrameUniforms(const Pass& pass) {
    lit_.use();
    glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, &pass.viewProjection[0][0]);
    glUniform3fv(u_.cameraPos, 1, &pass.position[0]);
    // Without a main light its colour stays black and only the ambient light remains; the downward
    // direction merely keeps the vector from being zero.
    Vec3 dir(0, -1, 0);
    Vec3 light(0);
    if (Light* l = Light::main()) {
        dir = math::normalized(l->transform().forward());
        light = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
    }
    glUniform3fv(u_.lightDir, 1, &dir[0]);
    glUniform3fv(u_.lightColor, 1, &light[0]);
    const Color amb = RenderSettings::ambientLight;
    glUniform3f(u_.ambient, amb.r, amb.g, amb.b);
    const Color fc = RenderSettings::fogColor;
    glUniform3f(u_.fogColor, fc.r, fc.g, fc.b);
    glUniform1i(u_.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    // White is the neutral texture, bound so that the sampler has something valid to read when an
    // item brings no texture.
    glBindTexture(GL_TEXTURE_2D, white_);
}

void SceneDrawer::drawItems(const std::vector<DrawItem>& items, bool transparent) {
    if (items.empty()) return;
    lit_.use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Blended items are tested against the opaque depth but do not write their own, so one blended
    // surface cannot hide another behind it.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    if (transparent)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    const bool fogOn = RenderSettings::fog;
    const float fogStart = RenderSettings::fogStartDistance, fogEnd = RenderSettings::fogEndDistance;
    // Items in the transparent list never have the Opaque mode, so the first one always differs
    // and sets the blend function; -1 below does the same for culling.
    BlendMode lastBlend = BlendMode::Opaque;
    int lastCull = -1; // 0 off, 1 front faces clockwise, 2 counter-clockwise
    for (const DrawItem& it : items) {
        const gpu::MeshBuffers* buffers = gpu::meshBuffers(*it.mesh);
        // A mesh without GPU buffers is left out and does not count as a draw call.
        if (!buffers) continue;
        const Material& m = *it.material;
        if (transparent && m.blend != lastBlend) {
            // Both modes weight the source by its alpha. A value of 0.8 at alpha 0.5 over 0.4
            // gives 0.4 + 0.4 = 0.8 when additive and 0.4 + 0.2 = 0.6 otherwise.
            glBlendFunc(GL_SRC_ALPHA, m.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            lastBlend = m.blend;
        }
        // The z mirror of the view turns outward faces clockwise on screen;
        // a mirrored model turns them back.
        const int cull = m.doubleSided ? 0 : (it.mirrored ? 2 : 1);
        if (cull != lastCull) {
            if (cull == 0) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
                glFrontFace(cull == 1 ? GL_CW : GL_CCW);
            }
            lastCull = cull;
        }
        glUniformMatrix4fv(u_.model, 1, GL_FALSE, &it.model[0][0]);
        glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, &it.normalMatrix[0][0]);
        glUniform4f(u_.color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform4f(u_.glow, m.glowColor.r, m.glowColor.g, m.glowColor.b, m.glowColor.a);
        glUniform2f(u_.specular, m.specular, std::max(m.shininess, 1.0f));
        glUniform1i(u_.unlit, m.unlit ? 1 : 0);
        // A result of 0 is treated like a material without a texture: the white one is bound and
        // u_useTexture is off.
        GLuint tex = m.texture ? gpu::texture(*m.texture) : 0;
        glUniform1i(u_.useTexture, tex ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, tex ? tex : white_);
        // The third component is the switch: fog applies only when both the scene and the material
        // have it on.
        glUniform3f(u_.fog, fogStart, fogEnd, fogOn && m.fog ? 1.0f : 0.0f);
        glBindVertexArray(buffers->vao);
        glDrawElements(GL_TRIANGLES, buffers->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
        triangles_ += buffers->indexCount / 3;
    }
    // Unbinds the last mesh, because an index buffer bound by later code would otherwise be
    // recorded in that mesh's vertex array.
    glBindVertexArray(emptyVao_);
}

} // namespace spin
