#pragma once
// GL objects that belong to shared resources (meshes, textures). Each is
// created the first time the renderer needs it and released with its
// resource. A resource can outlive the GL context it was uploaded to (a mesh
// cached by content, a test that opens a second context): every GL object is
// stamped with the context's generation and made again when that changed,
// and nothing is deleted once the context is gone.
#include <cstdint>

#include "platform/render/Gl.h"
#include "platform/render/Mesh.h"
#include "platform/ui/UiTexture.h"

namespace spin {
class Font;
}

namespace spin::gpu {

// A fresh context is current (the renderer calls it in init).
void contextCreated();
// The context is about to go; GL objects left are abandoned, not deleted.
void contextLost();
// Generation of the current context; 0 when there is none.
std::uint32_t generation();

struct MeshBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint32_t generation = 0;
    MeshBuffers() = default;
    ~MeshBuffers();
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;
};

// The buffers of a mesh, uploaded now if they are missing or stale.
// Returns nullptr for an empty mesh.
const MeshBuffers* meshBuffers(const Mesh& mesh);

struct TextureObject {
    GLuint id = 0;
    std::uint64_t version = 0;
    std::uint32_t generation = 0;
    TextureObject() = default;
    ~TextureObject();
    TextureObject(const TextureObject&) = delete;
    TextureObject& operator=(const TextureObject&) = delete;
};

// The GL texture of a picture (uploaded now if missing or stale), or 0 when it
// has no pixels. Pictures are sampled with linear filtering and clamped edges.
GLuint texture(const UiTexture& picture);

// The font's distance atlas as a one-channel texture.
GLuint fontAtlas(const Font& font);

// A new 1x1 opaque white texture, sampled by draws that have no texture of
// their own; the caller owns and deletes it.
GLuint makeWhiteTexture();

// Vertex layout shared by every mesh: position, normal, uv, colour.
constexpr GLuint attribPosition = 0, attribNormal = 1, attribUv = 2, attribColor = 3;

} // namespace spin::gpu
