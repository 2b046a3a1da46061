#pragma once
// Png decoding behind PictureLimits (see PictureDecoder, which picks the format).
#include <string>
#include <string_view>

#include "platform/image/Picture.h"
#include "platform/image/PictureLimits.h"

namespace spin {

class PngDecoder {
public:
    // Fills `out` and returns true, or returns false with the reason in `error`.
    static bool decode(std::string_view bytes, const PictureLimits& limits, Picture& out, std::string& error);
};

} // namespace spin
