#pragma once
// Pictures that interface elements show. The interface model only carries
// them around: whoever makes a picture (content, the picture decoder) fills in
// its size and, when it was made in memory, its pixels; the renderer uploads
// the pixels when `version` changes and keeps its own id in `rendererId`.
// Pixels still being made on a worker are announced by `pixelsPending`:
// readers call waitForPixels() before they touch `rgba`.
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace spin {

struct UiTexture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;         // width x height x 4 bytes, rows from the top; may be empty
    std::uint64_t version = 0;              // raise after changing the pixels
    std::uint32_t rendererId = 0;           // the renderer's handle, 0 until it uploaded the picture
    std::shared_ptr<void> rendererData;     // anything else the renderer keeps with it
    std::shared_future<void> pixelsPending; // last: destroying the picture waits for its pixels

    UiTexture() = default;
    UiTexture(const UiTexture&) = default;
    UiTexture& operator=(const UiTexture&) = default;
    // A worker may still be painting into this picture: wait for it, since a
    // shared_future's destructor does not. Pixels left for their first reader
    // (a deferred job) are never painted now that nobody will read them.
    ~UiTexture() {
        if (pixelsPending.valid() && pixelsPending.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
            pixelsPending.wait();
    }

    void waitForPixels() const {
        if (pixelsPending.valid()) pixelsPending.wait();
    }
};
using TextureHandle = std::shared_ptr<UiTexture>;

// A part of a texture shown by an image.
struct Sprite {
    std::string name;
    TextureHandle texture;
    Vec4 uv{0, 0, 1, 1}; // u0, v0, u1, v1 inside the texture (v0 at the bottom)
    Vec2 size{0};        // natural size in pixels
};
using SpriteHandle = std::shared_ptr<const Sprite>;

} // namespace spin
