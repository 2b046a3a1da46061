/*
 * Creates, checks and frees the GL objects a frame is drawn into, and answers whether the scene
 * needs a separate output target. ensure compares the requested sizes with the stored ones, keeps
 * the existing objects when all four match, and otherwise releases everything and builds it anew.
 * A target that fails its completeness check also ends in release, so callers find either a full
 * set or none. These calls need a current GL context, and GL names of 0 stand for objects that do
 * not exist.
 */
#include "platform/render/RenderTargets.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace spin {
namespace {
GLuint makeTexture(int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // The null pointer allocates storage without filling it, so the contents are undefined until
    // something is drawn or cleared there.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only mip level 0 exists, while GL's default minifying filter expects a mip chain; without
    // this the texture could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping stops linear filtering at a border from mixing in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Tests whichever framebuffer is bound at the moment, so call it before binding another; the
// argument only names the target in the log.
bool complete(const char* what) {
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::error(std::string("render target '") + what + "' is incomplete (GL status " + std::to_string(status) + ")");
    return false;
}
} // namespace

void RenderTargets::bindScene(bool withGlow) const {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    static const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // The list of draw buffers belongs to the framebuffer object and persists, so it is set on
    // each bind: a previous call may have left the other choice.
    glDrawBuffers(withGlow ? 2 : 1, both);
}

bool RenderTargets::ensure(int outputWidth, int outputHeight, int width, int height) {
    // Sizes below 1 are raised before the comparison, so a minimised 0 x 0 window matches the
    // stored 1 x 1 and is not rebuilt each frame.
    outputWidth = std::max(outputWidth, 1);
    outputHeight = std::max(outputHeight, 1);
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (sceneFbo && width == width_ && height == height_ && outputWidth == outputWidth_ &&
        outputHeight == outputHeight_)
        return true;
    release();
    width_ = width;
    height_ = height;
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;

    glGenFramebuffers(1, &sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    sceneColor = makeTexture(width, height);
    sceneGlow = makeTexture(width, height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, sceneGlow, 0);
    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    // Both attachments are enabled as draw buffers before the check, so it judges the set-up used
    // with glow.
    bindScene(true);
    bool ok = complete("scene");

    int w = width, h = height;
    for (int level = 0; level < bloomLevels && ok; ++level) {
        // Each level halves the previous one, rounding down: 1280 x 720 gives 640 x 360, 320 x 180
        // and 160 x 90. The lower bound keeps a thin scene valid, as a height of 5 gives 2, 1 and
        // 1.
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        for (ColorTarget& t : bloom[level]) {
            t.width = w;
            t.height = h;
            t.texture = makeTexture(w, h);
            glGenFramebuffers(1, &t.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
            ok = ok && complete("bloom");
        }
    }
    // With equal sizes outputFbo_ stays 0, which makes scaled() false and outputFbo() return the
    // scene target.
    if (ok && (width != outputWidth || height != outputHeight)) {
        outputColor_ = makeTexture(outputWidth, outputHeight);
        glGenFramebuffers(1, &outputFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, outputFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, outputColor_, 0);
        // Cameras drawing a screen canvas after the interface draw here, with depth.
        glGenRenderbuffers(1, &outputDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, outputDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, outputWidth, outputHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, outputDepth_);
        ok = complete("output");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Dropping the partial set also zeroes sceneFbo, so the next ensure tries again instead of
    // taking the early return.
    if (!ok) release();
    return ok;
}

void RenderTargets::release() {
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) glDeleteTextures(1, &sceneColor);
    if (sceneGlow) glDeleteTextures(1, &sceneGlow);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    // Zeroed names make a repeated release harmless, such as the destructor's after an explicit
    // one.
    sceneFbo = sceneColor = sceneGlow = sceneDepth = 0;
    for (auto& level : bloom)
        for (ColorTarget& t : level) {
            if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
            if (t.texture) glDeleteTextures(1, &t.texture);
            t = {};
        }
    if (outputFbo_) glDeleteFramebuffers(1, &outputFbo_);
    if (outputColor_) glDeleteTextures(1, &outputColor_);
    if (outputDepth_) glDeleteRenderbuffers(1, &outputDepth_);
    outputFbo_ = outputColor_ = outputDepth_ = 0;
    width_ = height_ = outputWidth_ = outputHeight_ = 0;
}

} // namespace spin
