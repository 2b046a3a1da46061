#pragma once
// Encodes small pictures in memory (libpng, libjpeg, giflib's writer) for the
// reference promotion server, the tests and the fuzzers' seed files.
#include <cstdint>
#include <string>
#include <vector>

namespace spin::tools {

struct Rgba {
    std::uint8_t r, g, b, a;
};

class PictureMaker {
public:
    // A PNG of w x h RGBA pixels, given row by row from the top.
    static std::string png(int w, int h, const std::vector<Rgba>& pixels);
    // A plain w x h PNG of one colour.
    static std::string png(int w, int h, Rgba colour);
    // A baseline JPEG of one colour.
    static std::string jpeg(int w, int h, Rgba colour, bool progressive = false);
    // An animated GIF of `frames` frames, w x h, of diagonal bands in a
    // four-colour palette that move a step each frame, `delayCentis`
    // hundredths of a second apart.
    static std::string gif(int w, int h, int frames, int delayCentis = 10);
    // The colour of pixel (0, 0) in frame `i` of gif().
    static Rgba gifColour(int i);
    // Writes small samples of each format under `folder`/png, jpeg and gif.
    static bool writeSeeds(const std::string& folder);
};

} // namespace spin::tools
