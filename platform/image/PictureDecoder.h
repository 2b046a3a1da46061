#pragma once
// Decodes picture bytes of unknown origin: PNG through libpng, JPEG through
// libjpeg-turbo, GIF through giflib's record-level reader, each behind
// PictureLimits. The format is told by the leading bytes, never by a name.
// A refusal writes one line starting with "Picture refused" and gives an
// empty picture.
#include <string>
#include <string_view>

#include "platform/image/Picture.h"
#include "platform/image/PictureLimits.h"

namespace spin {

enum class PictureFormat { Unknown, Png, Jpeg, Gif };

class PictureDecoder {
public:
    static PictureFormat formatOf(std::string_view bytes);
    // The decoded picture, or an empty one after a log line.
    static Picture decode(std::string_view bytes, const PictureLimits& limits = {});
    // The same without the log line; `error` says why it was refused.
    static Picture decode(std::string_view bytes, const PictureLimits& limits, std::string& error);
};

} // namespace spin
