/*
 * Runs the bloom chain as a series of full-target draws, each reading textures written earlier and
 * writing another target. Bright areas go into level 0, each level is blurred and then shrunk into
 * the next, and the blurred levels are summed back up into the scene picture. Slot 0 of a level
 * holds its current result, while slot 1 is scratch for the blur. The shaders must have been built
 * by init() before run() uses them.
 */
#include "platform/render/BloomPass.h"

#include "platform/render/RenderTargets.h"
#include "platform/render/ShaderSources.h"

namespace spin {

// Building stops at the first shader that fails, so after false the later ones were not attempted.
bool BloomPass::init(GlslDialect dialect) {
    using namespace shaders;
    return bright_.build(brightPass.name, brightPass.vertex, brightPass.fragment, dialect) &&
           blur_.build(blur.name, blur.vertex, blur.fragment, dialect) &&
           down_.build(downsample.name, downsample.vertex, downsample.fragment, dialect) &&
           composite_.build(composite.name, composite.vertex, composite.fragment, dialect);
}

void BloomPass::release() {
    bright_.release();
    blur_.release();
    down_.release();
    composite_.release();
}

// Makes 12 draws: 1 bright, 2 blurs, 3 for each of two smaller levels, 2 folds and 1 onto the
// scene. Depth testing, depth writes, culling and scissoring stay off on return, so later drawing
// must set what it needs.
void BloomPass::run(const RenderTargets& t, const BloomParams& p) {
    static_assert(RenderTargets::bloomLevels == 3, "the fold below names the three levels");
    drawCalls_ = 0;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Until the fold, every draw must replace its target's old contents, since nothing here clears
    // them.
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    auto drawInto = [&](const ColorTarget& dst) {
        glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
        glViewport(0, 0, dst.width, dst.height);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls_;
    };
    auto bindTexture = [](int unit, GLuint tex) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, tex);
    };

    // What glows: bright parts of the picture above the threshold, plus the glow colours.
    bright_.use();
    glUniform1i(bright_.uniform("u_scene"), 0);
    glUniform1i(bright_.uniform("u_glow"), 1);
    glUniform2f(bright_.uniform("u_texel"), 1.0f / static_cast<float>(t.width()),
                1.0f / static_cast<float>(t.height()));
    glUniform3f(bright_.uniform("u_threshold"), p.threshold * p.thresholdColor.r, p.threshold * p.thresholdColor.g,
                p.threshold * p.thresholdColor.b);
    bindTexture(0, t.sceneColor);
    bindTexture(1, t.sceneGlow);
    drawInto(t.bloom[0][0]);

    // Blurs across from slot 0 into slot 1, then down and back, so no draw samples the texture it
    // writes. The step counts texels of the level itself, so one spread reaches twice as far
    // across the picture at each halving.
    auto blurLevel = [&](int level) {
        const ColorTarget& a = t.bloom[level][0];
        const ColorTarget& b = t.bloom[level][1];
        blur_.use();
        glUniform1i(blur_.uniform("u_source"), 0);
        const GLint step = blur_.uniform("u_step");
        glUniform2f(step, p.spread / static_cast<float>(a.width), 0);
        bindTexture(0, a.texture);
        drawInto(b);
        glUniform2f(step, 0, p.spread / static_cast<float>(a.height));
        bindTexture(0, b.texture);
        drawInto(a);
    };
    blurLevel(0);
    for (int level = 1; level < RenderTargets::bloomLevels; ++level) {
        const ColorTarget& src = t.bloom[level - 1][0];
        down_.use();
        glUniform1i(down_.uniform("u_source"), 0);
        glUniform2f(down_.uniform("u_texel"), 1.0f / static_cast<float>(src.width),
                    1.0f / static_cast<float>(src.height));
        bindTexture(0, src.texture);
        drawInto(t.bloom[level][0]);
        blurLevel(level);
    }

    // Fold the small levels into the half-size one, then add that to the
    // picture (only the picture: the glow output is left alone). Weights
    // 0.5, 0.3, 0.2 for the half, quarter and eighth levels; folding at half
    // size saves two full-size texture reads per pixel.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    composite_.use();
    glUniform1i(composite_.uniform("u_source"), 0);
    const GLint scale = composite_.uniform("u_scale");
    // The ratios multiply out to the weights: level 2 gets 0.2/0.3 x 0.3/0.5 x 0.5 = 0.2, and
    // level 1 gets 0.3/0.5 x 0.5 = 0.3.
    glUniform1f(scale, 0.2f / 0.3f);
    bindTexture(0, t.bloom[2][0].texture);
    drawInto(t.bloom[1][0]);
    glUniform1f(scale, 0.3f / 0.5f);
    bindTexture(0, t.bloom[1][0].texture);
    drawInto(t.bloom[0][0]);
    t.bindScene(false);
    glViewport(0, 0, t.width(), t.height());
    glUniform1f(scale, 0.5f * p.intensity);
    bindTexture(0, t.bloom[0][0].texture);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace spin
