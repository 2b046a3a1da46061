#pragma once
// Draws particle systems as instanced camera-facing quads: one buffer of
// instances per frame, one draw per system.
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace spin {

class Camera;
class ParticleSystem;

class ParticleDrawer {
public:
    bool init(GlslDialect dialect);
    void release();

    // CPU: the instances camera pass `pass` draws.
    void prepare(std::size_t pass, const Camera& camera, Vec3 cameraPos, Vec3 forward);
    // GL: draws pass `pass`'s particles (blending on, depth test on, no depth writes).
    void draw(std::size_t pass, const Mat4& viewProjection, Vec3 right, Vec3 up);
    int drawCalls() const { return drawCalls_; }
    void beginFrame(std::size_t passes);

private:
    struct Instance {
        Vec4 centreSize;
        Vec4 color;
        float spin;
    };
    struct Batch {
        std::size_t first, count;
        BlendMode blend;
        int look;
        float glow;
    };
    struct PassData {
        std::vector<Instance> instances;
        std::vector<Batch> batches;
        std::vector<std::pair<float, std::size_t>> order; // sorting scratch
        std::vector<Instance> sorted;
    };
    Shader shader_;
    GLint uViewProj_ = -1, uRight_ = -1, uUp_ = -1, uShape_ = -1, uGlow_ = -1;
    GLuint vao_ = 0, corners_ = 0, instances_ = 0;
    std::size_t capacity_ = 0;
    std::vector<PassData> passes_;
    int drawCalls_ = 0;
};

} // namespace spin
