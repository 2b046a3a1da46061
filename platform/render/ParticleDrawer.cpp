/*
 * Turns the living particles of the enabled systems into camera-facing quads in two stages.
 * prepare() works on the CPU, copying particles into one instance array per pass and noting a
 * batch for each system it accepts; draw() uploads that array and issues one instanced draw per
 * batch. beginFrame() must come before both, since it sizes the pass list that they index without
 * a check. The passes share one GL buffer, so a later draw() overwrites it from the start.
 */
#include "platform/render/ParticleDrawer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ShaderSources.h"

namespace spin {

bool ParticleDrawer::init(GlslDialect dialect) {
    if (!shader_.build(shaders::particles.name, shaders::particles.vertex, shaders::particles.fragment, dialect))
        return false;
    uViewProj_ = shader_.uniform("u_viewProj");
    uRight_ = shader_.uniform("u_camRight");
    uUp_ = shader_.uniform("u_camUp");
    uShape_ = shader_.uniform("u_shape");
    uGlow_ = shader_.uniform("u_glowAmount");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &corners_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vao_);
    // Corners in triangle-strip order. Attribute 0 keeps the default divisor of 0, so it steps per
    // vertex while the instance attributes step per quad.
    const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
}

void ParticleDrawer::release() {
    shader_.release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (corners_) glDeleteBuffers(1, &corners_);
    if (instances_) glDeleteBuffers(1, &instances_);
    vao_ = corners_ = instances_ = 0;
    // A zero capacity makes the first draw() after another init() allocate storage for the new
    // buffer.
    capacity_ = 0;
}

void ParticleDrawer::beginFrame(std::size_t passes) {
    if (passes_.size() < passes) passes_.resize(passes);
    drawCalls_ = 0;
}

void ParticleDrawer::prepare(std::size_t pass, const Camera& camera, Vec3 cameraPos, Vec3 forward) {
    PassData& d = passes_[pass];
    d.instances.clear();
    d.batches.clear();
    for (ParticleSystem* ps : ParticleSystem::all()) {
        const int layer = ps->gameObject().layer;
        // The range test comes before the shift, because shifting by a negative count or by 32 or
        // more is undefined.
        if (ps->particleCount() == 0 || layer < 0 || layer > 31 || !(camera.cullingMask & (1u << layer))) continue;
        const Mat4& toWorld = ps->transform().localToWorld();
        // Size follows the length of the x axis alone; world-space particles ignore the object's
        // scale.
        const float scale = ps->simulationLocal ? glm::length(Vec3(toWorld[0])) : 1.0f;
        const std::size_t first = d.instances.size();
        for (const ParticleSystem::Particle& p : ps->particles()) {
            const float t = p.age / p.lifetime;
            const Vec3 world = ps->simulationLocal ? Vec3(toWorld * Vec4(p.position, 1)) : p.position;
            const float size = p.size * math::lerpUnclamped(ps->sizeAtStart, ps->sizeAtEnd, t) * scale;
            const Color c = math::lerp(ps->colorAtStart, ps->colorAtEnd, t);
            d.instances.push_back({Vec4(world, size),
                                   Vec4(p.color.r * c.r, p.color.g * c.g, p.color.b * c.b, p.color.a * c.a),
                                   p.rotation});
        }
        const std::size_t count = d.instances.size() - first;
        if (ps->blend == BlendMode::Transparent) {
            // Blended quads need back to front within the system.
            d.order.clear();
            // Depth is measured along the view direction, and the stored index is absolute within
            // the pass. Depths 2, 5 and 3 at first = 10 give the order 11, 12, 10.
            for (std::size_t i = 0; i < count; ++i)
                d.order.emplace_back(glm::dot(Vec3(d.instances[first + i].centreSize) - cameraPos, forward), first + i);
            std::sort(d.order.begin(), d.order.end(), [](auto& a, auto& b) { return a.first > b.first; });
            d.sorted.clear();
            for (auto& o : d.order) d.sorted.push_back(d.instances[o.second]);
            std::copy(d.sorted.begin(), d.sorted.end(), d.instances.begin() + static_cast<std::ptrdiff_t>(first));
        }
        d.batches.push_back({first, count, ps->blend, ps->look == ParticleLook::SoftDisc ? 0 : 1, ps->glow});
    }
}

void ParticleDrawer::draw(std::size_t pass, const Mat4& viewProjection, Vec3 right, Vec3 up) {
    PassData& d = passes_[pass];
    if (d.batches.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const std::size_t bytes = d.instances.size() * sizeof(Instance);
    if (bytes > capacity_) {
        // Growing at least twofold keeps a slowly rising count from reallocating often: with
        // 36,000 bytes held, a need of 39,600 allocates 72,000.
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), d.instances.data());
    shader_.use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(uRight_, 1, &right[0]);
    glUniform3fv(uUp_, 1, &up[0]);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Nearer solid geometry still hides the quads, but they do not hide one another.
    glDepthMask(GL_FALSE);
    for (const Batch& b : d.batches) {
        // Attribute pointers at the batch's first instance: GL 3.3 and ES 3.0 have no base instance.
        const std::size_t at = b.first * sizeof(Instance);
        glEnableVertexAttribArray(4);
        // Each pointer call records the buffer now bound to GL_ARRAY_BUFFER, so instances_ must
        // still be bound here. The offsets 16 and 32 mirror the field order of Instance and must
        // change with it.
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<const void*>(at));
        glVertexAttribDivisor(4, 1);
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<const void*>(at + 16));
        glVertexAttribDivisor(5, 1);
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<const void*>(at + 32));
        glVertexAttribDivisor(6, 1);
        glBlendFunc(GL_SRC_ALPHA, b.blend == BlendMode::Transparent ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
        glUniform1i(uShape_, b.look);
        glUniform1f(uGlow_, b.glow);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(b.count));
        ++drawCalls_;
    }
    glBindVertexArray(0);
}

} // namespace spin
