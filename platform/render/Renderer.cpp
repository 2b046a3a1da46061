/*
 * Runs a frame from start to finish: it has a SceneDrawer prepare and submit the scene, brings the
 * picture to the window, keeps the timings and reads the picture back. State ties the parts
 * together: the drawable size and scale set by the caller decide the target sizes, and onWindow
 * records where the last picture ended up, so that readPixels looks in the right buffer. init must
 * succeed before render or readPixels does anything, and a failed rebuild of the targets switches
 * the renderer off until the next init. A counter shared by the renderers keeps the game font
 * installed as the default metrics while at least one is ready.
 */
#include "platform/render/Renderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/render/Font.h"
#include "platform/render/GpuResources.h"
#include "platform/render/RenderTargets.h"
#include "platform/render/SceneDrawer.h"
#include "platform/ui/Screen.h"

namespace spin {

Color Pixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    // Four bytes per pixel, row after row: in a picture 10 wide, x 3 and y 2 start at byte (2 * 10
    // + 3) * 4 = 92.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color::rgb255(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

// width and height are the drawable's; the scene size is derived from them on demand, so it cannot
// go stale when the size or scale changes.
struct Renderer::State {
    GlslDialect dialect = GlslDialect::Desktop330;
    RenderTargets targets;
    SceneDrawer scene;
    int width = 1, height = 1;
    float scale = 1;
    bool ready = false;
    bool onWindow = false; // the last frame was finished in the window's back buffer
    // Rounds to the nearest pixel, halves upwards: 1001 at a scale of 0.5 gives 501. A drawable 1
    // pixel wide at 0.25 would round to 0 and is held at 1.
    int sceneWidth() const { return std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale))); }
    int sceneHeight() const { return std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale))); }
};

namespace {
double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Renderers ready to draw. While there is one, texts are laid out with the
// glyphs they are drawn with, from before the first scene is built (a button
// sized by the estimate would be too narrow for its caption) and again after
// every engine reset, which brings the estimate back.
int readyRenderers = 0;

// Does nothing when the default metrics are already a Font, so render can call it every frame; if
// no game font can be had, the current metrics stay.
void installGameFont() {
    if (!dynamic_cast<const Font*>(FontMetrics::defaultFont().get()))
        if (auto font = Font::gameFont()) FontMetrics::setDefault(font);
}

void keepGameFontAcrossResets() {
    installGameFont(); // registers the font's own reset first, so that this one runs after it
    // The static initialiser runs once per process, so several renderers or repeated inits
    // register one reset. The callback captures nothing and reads the counter when the reset
    // happens, so it may outlive every renderer.
    static const bool registered = [] {
        Statics::registerReset([] {
            if (readyRenderers > 0) installGameFont();
        });
        return true;
    }();
    (void)registered;
}
} // namespace

Renderer::Renderer() : s_(std::make_unique<State>()) {}

Renderer::~Renderer() {
    shutdown();
}

// May be called again: the leading shutdown frees the previous objects and takes this renderer out
// of the count. Failures leave through shutdown as well, with ready still false, so the count is
// untouched. The targets start at full drawable size and render rebuilds them if a scale applies.
bool Renderer::init(GlslDialect dialect) {
    shutdown();
    gpu::contextCreated();
    s_->dialect = dialect;
    if (!s_->scene.init(dialect)) {
        shutdown();
        return false;
    }
    if (!s_->targets.ensure(s_->width, s_->height)) {
        shutdown();
        return false;
    }
    s_->ready = true;
    ++readyRenderers;
    keepGameFontAcrossResets();
    return true;
}

void Renderer::shutdown() {
    if (!s_) return;
    if (gpu::generation() != 0) {
        s_->scene.release();
        s_->targets.release();
        gpu::contextLost();
    }
    // Only a ready renderer was counted, and ready is cleared next, so a second shutdown, such as
    // the destructor's, does not count down twice.
    if (s_->ready) --readyRenderers;
    s_->ready = false;
}

void Renderer::setTargetSize(int width, int height) {
    s_->width = std::max(width, 1);
    s_->height = std::max(height, 1);
    Screen::setSize(s_->width, s_->height);
}

void Renderer::setRenderScale(float scale) {
    if (!(scale >= 0.25f)) scale = 0.25f; // NaN too
    // Values from 0.25 to 1 pass unchanged; 0.1 becomes 0.25 and 2 becomes 1.
    s_->scale = std::min(scale, 1.0f);
}

float Renderer::renderScale() const {
    return s_->scale;
}

int Renderer::targetWidth() const {
    return s_->width;
}
int Renderer::targetHeight() const {
    return s_->height;
}

void Renderer::render() {
    if (!s_->ready) return;
    auto t0 = std::chrono::steady_clock::now();
    Screen::setSize(s_->width, s_->height);
    installGameFont();
    // Gets the same scene size as ensure below, because the camera rectangles computed here are in
    // pixels of that target. The last argument allows coarse meshes when the scene is drawn
    // smaller.
    s_->scene.prepare(s_->sceneWidth(), s_->sceneHeight(), s_->scale < 1);
    stats_.prepareMs = msSince(t0);

    auto t1 = std::chrono::steady_clock::now();
    if (!s_->targets.ensure(s_->width, s_->height, s_->sceneWidth(), s_->sceneHeight())) {
        // The count goes down here because shutdown will skip it once ready is false.
        --readyRenderers;
        s_->ready = false; // logged by ensure; nothing can be drawn from here on
        return;
    }
    s_->onWindow = s_->scene.submit(s_->targets, present_);
    if (present_ && !s_->onWindow) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s_->targets.outputFbo());
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and destination rectangles are equal, so nearest filtering copies pixel for
        // pixel.
        glBlitFramebuffer(0, 0, s_->width, s_->height, 0, 0, s_->width, s_->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Has to come before submitMs is taken, or the wait for the GPU would not be counted.
    if (finishEachFrame_) glFinish();
    stats_.submitMs = msSince(t1);
    stats_.drawCalls = s_->scene.drawCalls();
    stats_.triangles = s_->scene.triangles();
    stats_.cameras = s_->scene.cameraCount();
}

Pixels Renderer::readPixels() const {
    Pixels img;
    if (!s_->ready) return img;
    // Taken from the targets and not from State, since setTargetSize may have changed the size
    // after the last frame was drawn.
    img.width = s_->targets.outputWidth();
    img.height = s_->targets.outputHeight();
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s_->onWindow ? 0 : s_->targets.outputFbo());
    glReadBuffer(s_->onWindow ? GL_BACK : GL_COLOR_ATTACHMENT0);
    // Makes every row exactly width * 4 bytes, as the flip below assumes; an alignment of 8 would
    // pad rows of odd width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run from the bottom; pictures from the top.
    img.rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
        std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(img.height - 1 - y) * row), row,
                    img.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255; // the window shows no transparency
    return img;
}

bool Renderer::writeScreenshot(const std::string& path) const {
    Pixels img = readPixels();
    if (img.rgba.empty()) {
        Log::error("screenshot '" + path + "' not written: nothing has been rendered");
        return false;
    }
    // Cleared so that an error left by some earlier call is not reported as the reason.
    errno = 0; // the writer opens the file with fopen, which says why it failed
    if (!stbi_write_png(path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
        // Saved at once, because building the message or logging it may change errno.
        const int why = errno;
        Log::error("screenshot '" + path + "' could not be written" +
                   (why ? " (" + std::string(std::strerror(why)) + ")" : std::string()));
        return false;
    }
    return true;
}

} // namespace spin
