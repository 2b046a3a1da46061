#pragma once
// A decoded picture: one frame for a still image, several for an animation.
// Every frame is a full width x height RGBA image, rows from the top.
#include <cstdint>
#include <vector>

namespace spin {

struct PictureFrame {
    std::vector<std::uint8_t> rgba;
    float delaySeconds = 0; // how long the frame stays up (animations)
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<PictureFrame> frames;

    bool empty() const { return frames.empty(); }
    std::size_t decodedBytes() const {
        std::size_t n = 0;
        for (const PictureFrame& f : frames) n += f.rgba.size();
        return n;
    }
};

} // namespace spin
