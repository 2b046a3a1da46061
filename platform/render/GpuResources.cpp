/*
 * Uploads meshes, pictures and font atlases to GL on demand and returns the cached object while it
 * is still current. Two stamps decide that: the context generation says whether the GL name still
 * exists, and the resource's version says whether its contents match. A wrong generation makes a
 * new object, while a wrong version alone refills the old one. The upload functions need a current
 * context, announced through contextCreated() first.
 */
#include "platform/render/GpuResources.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/LogText.h"

#include "platform/render/Font.h"

namespace spin::gpu {
namespace {
std::uint32_t currentGeneration = 0;
// Never goes back, so a new context cannot match an old stamp: the first context is 1, its loss
// sets currentGeneration to 0, and the next one is 2.
std::uint32_t lastGeneration = 0;
} // namespace

void contextCreated() {
    currentGeneration = ++lastGeneration;
}
void contextLost() {
    currentGeneration = 0;
}
std::uint32_t generation() {
    return currentGeneration;
}

MeshBuffers::~MeshBuffers() {
    // Inside the destructor `generation` is the member, not the function. GL reuses names, so
    // deleting a name from an old context could destroy an unrelated object in the new one.
    if (generation == 0 || generation != currentGeneration) return; // its context is gone
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
}

const MeshBuffers* meshBuffers(const Mesh& mesh) {
    if (mesh.positions.empty() || mesh.indices.empty()) return nullptr;
    // The check runs only for a version not yet uploaded; a mesh that merely changed context has
    // already passed it. refusedVersion keeps a faulty mesh from being scanned and logged again
    // each frame, until its version changes.
    if (mesh.gpuVersion != mesh.version) {
        // GL would read past the vertex buffer for an index out of range.
        if (mesh.refusedVersion == mesh.version) return nullptr;
        if (const std::string why = mesh.fault(); !why.empty()) {
            Log::error("mesh '" + LogText::clean(mesh.name) + "' is not drawn: " + why);
            mesh.refusedVersion = mesh.version;
            return nullptr;
        }
    }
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
        // Drops the previous buffers, whose stamp is from another generation, so their destructor
        // leaves GL alone.
        mesh.gpu = std::move(fresh);
    }
    // Interleaved: position 3, normal 3, uv 2, colour 4 floats.
    const std::size_t n = mesh.positions.size();
    std::vector<float> data;
    data.reserve(n * 12);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 p = mesh.positions[i];
        // Missing attributes get neutral values, so every mesh fits the one layout: normal up, uv
        // zero, white. fault() has made sure that each optional array is either empty or full
        // length.
        const Vec3 nm = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
        const Vec4 c = i < mesh.colors.size() ? mesh.colors[i] : Vec4(1);
        data.insert(data.end(), {p.x, p.y, p.z, nm.x, nm.y, nm.z, uv.x, uv.y, c.x, c.y, c.z, c.w});
    }
    // The vertex array must be bound first, since it records the index buffer binding and the
    // attribute pointers set below. Each pointer also captures the vertex buffer bound at that
    // moment.
    glBindVertexArray(buffers->vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // One vertex is 12 floats, 48 bytes; the uv, for example, starts after 6 floats, at byte 24.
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
    // Stamped only after the upload, so every early return above leaves the mesh marked as not
    // uploaded.
    mesh.gpuVersion = mesh.version;
    return buffers;
}

TextureObject::~TextureObject() {
    if (generation == 0 || generation != currentGeneration) return;
    glDeleteTextures(1, &id);
}

namespace {
// The texture object kept in `slot`, made for the current context if needed; true when it needs pixels.
TextureObject* textureSlot(std::shared_ptr<void>& slot, std::uint64_t version, bool& upload) {
    auto* t = static_cast<TextureObject*>(slot.get());
    if (!t || t->generation != currentGeneration) {
        auto fresh = std::make_shared<TextureObject>();
        fresh->generation = currentGeneration;
        glGenTextures(1, &fresh->id);
        glBindTexture(GL_TEXTURE_2D, fresh->id);
        // GL's default minifying filter expects mipmaps; without this setting a texture with a
        // single level would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t = fresh.get();
        slot = std::move(fresh);
        upload = true;
    } else {
        upload = t->version != version;
    }
    t->version = version;
    return t;
}
} // namespace

GLuint texture(const UiTexture& picture) {
    // Must come before the size and pixels are read, as they may still be on their way.
    picture.waitForPixels();
    // Four bytes per pixel, with negative sizes counted as zero: 2 by 3 needs 24 bytes. A buffer
    // shorter than that is refused, because the copy below would read past its end.
    const std::size_t bytes = static_cast<std::size_t>(std::max(picture.width, 0)) *
                              static_cast<std::size_t>(std::max(picture.height, 0)) * 4;
    if (bytes == 0 || picture.rgba.size() < bytes) return 0;
    // The picture is owned by the game; the renderer's handles are its to fill in.
    auto& p = const_cast<UiTexture&>(picture);
    bool upload = false;
    TextureObject* t = textureSlot(p.rendererData, picture.version, upload);
    p.rendererId = t->id;
    if (upload) {
        // Pictures list rows from the top; GL's first row is v = 0, the bottom.
        std::vector<std::uint8_t> flipped(bytes);
        const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
        // Copies whole rows in reverse order: with a height of 3, row 0 lands in row 2 and row 1
        // stays.
        for (int y = 0; y < picture.height; ++y)
            std::copy_n(picture.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                        flipped.begin() +
                            static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(picture.height - 1 - y)));
        glBindTexture(GL_TEXTURE_2D, t->id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     flipped.data());
    }
    return t->id;
}

GLuint fontAtlas(const Font& font) {
    bool upload = false;
    TextureObject* t = textureSlot(font.gpu, font.atlasVersion(), upload);
    if (upload) {
        glBindTexture(GL_TEXTURE_2D, t->id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The whole atlas is sent again, which also resizes the texture after the atlas has grown.
        // Its rows are not flipped, unlike a picture's, so v = 0 is the atlas's top row.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.atlas().data());
    }
    return t->id;
}

// Carries no generation stamp, so the caller must make it again for each new context.
GLuint makeWhiteTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const unsigned char px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

} // namespace spin::gpu
