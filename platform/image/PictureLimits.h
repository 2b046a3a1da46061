#pragma once
// Bounds for decoding pictures that came from the network. Every decoder
// checks the declared sizes against these before it allocates a pixel, so a
// crafted header (40000 x 40000, thousands of frames) costs nothing.
#include <cstddef>
#include <string>

namespace spin {

struct PictureLimits {
    std::size_t maxInputBytes = 4 * 1024 * 1024; // encoded bytes accepted
    int maxWidth = 1024;                         // pixels
    int maxHeight = 1024;
    int maxFrames = 200;                            // animation frames
    std::size_t maxDecodedBytes = 12 * 1024 * 1024; // RGBA of all frames together
    std::size_t maxChunkBytes = 256 * 1024;         // one PNG side chunk, decompressed

    // True when frame number `frame` (from 0) of a w x h picture may be
    // decoded; otherwise false with the reason in `error`.
    bool allows(long w, long h, int frame, std::string& error) const {
        if (w <= 0 || h <= 0) {
            error = "it declares an empty size";
        } else if (w > maxWidth || h > maxHeight) {
            error = "it declares " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                    std::to_string(maxWidth) + " x " + std::to_string(maxHeight);
        } else if (frame >= maxFrames) {
            error = "it has more than " + std::to_string(maxFrames) + " frames";
        } else if (static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 * (frame + 1) > maxDecodedBytes) {
            error = "its frames would take more than " + std::to_string(maxDecodedBytes) + " bytes";
        } else {
            return true;
        }
        return false;
    }
};

} // namespace spin
