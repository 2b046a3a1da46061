#include "platform/render/GpuResources.h"

#include <memory>
#include <vector>

namespace spin::gpu {
namespace {
std::uint32_t currentGeneration = 0;
std::uint32_t lastGeneration = 0;
} // namespace

void contextCreated() { currentGeneration = ++lastGeneration; }
void contextLost() { currentGeneration = 0; }
std::uint32_t generation() { return currentGeneration; }

MeshBuffers::~MeshBuffers() {
    if (generation == 0 || generation != currentGeneration) return; // its context is gone
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
}

const MeshBuffers* meshBuffers(const Mesh& mesh) {
    if (mesh.positions.empty() || mesh.indices.empty()) return nullptr;
    auto* buffers = static_cast<MeshBuffers*>(mesh.gpu.get());
    const bool stale = !buffers || buffers->generation != currentGeneration;
    if (!stale && mesh.gpuVersion == mesh.version) return buffers;
    if (stale) {
        auto fresh = std::make_shared<MeshBuffers>();
        fresh->generation = currentGeneration;
        glGenVertexArrays(1, &fresh->vao);
        glGenBuffers(1, &fresh->vbo);
        glGenBuffers(1, &fresh->ibo);
        buffers = fresh.get();
        mesh.gpu = std::move(fresh);
    }
    // Interleaved: position 3, normal 3, uv 2, colour 4 floats.
    const std::size_t n = mesh.positions.size();
    std::vector<float> data;
    data.reserve(n * 12);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 p = mesh.positions[i];
        const Vec3 nm = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
        const Vec4 c = i < mesh.colors.size() ? mesh.colors[i] : Vec4(1);
        data.insert(data.end(), {p.x, p.y, p.z, nm.x, nm.y, nm.z, uv.x, uv.y, c.x, c.y, c.z, c.w});
    }
    glBindVertexArray(buffers->vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    auto attrib = [&](GLuint index, GLint size, std::size_t offsetFloats) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetFloats * sizeof(float)));
    };
    attrib(attribPosition, 3, 0);
    attrib(attribNormal, 3, 3);
    attrib(attribUv, 2, 6);
    attrib(attribColor, 4, 8);
    glBindVertexArray(0);
    buffers->indexCount = static_cast<GLsizei>(mesh.indices.size());
    mesh.gpuVersion = mesh.version;
    return buffers;
}

} // namespace spin::gpu
