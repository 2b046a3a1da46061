/*
 * Chooses a decoder by the leading bytes and gives back either a complete picture or an empty one
 * with a reason. The encoded size is checked before a decoder runs; pixel limits are left to the
 * decoders. The overload without an error string wraps the other and logs the reason.
 */
#include "platform/image/PictureDecoder.h"

#include "platform/core/Log.h"
#include "platform/image/GifDecoder.h"
#include "platform/image/JpegDecoder.h"
#include "platform/image/PngDecoder.h"

namespace spin {

// Looks at the signature alone, so damaged data can still get a format here and fail in its
// decoder.
PictureFormat PictureDecoder::formatOf(std::string_view b) {
    if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return PictureFormat::Png;
    if (b.size() >= 3 && b.substr(0, 3) == "\xFF\xD8\xFF") return PictureFormat::Jpeg;
    if (b.size() >= 6 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) return PictureFormat::Gif;
    return PictureFormat::Unknown;
}

Picture PictureDecoder::decode(std::string_view bytes, const PictureLimits& limits, std::string& error) {
    Picture out;
    error.clear();
    if (bytes.size() > limits.maxInputBytes) {
        error = "the file has " + std::to_string(bytes.size()) + " bytes, more than " +
                std::to_string(limits.maxInputBytes);
        return out;
    }
    bool ok = false;
    switch (formatOf(bytes)) {
    case PictureFormat::Png: ok = PngDecoder::decode(bytes, limits, out, error); break;
    case PictureFormat::Jpeg: ok = JpegDecoder::decode(bytes, limits, out, error); break;
    case PictureFormat::Gif: ok = GifDecoder::decode(bytes, limits, out, error); break;
    case PictureFormat::Unknown: error = "not a PNG, JPEG or GIF file"; break;
    }
    // A decoder may fail after storing a size or some frames, so its output is discarded and
    // callers need only test empty().
    if (!ok) {
        out = Picture{};
        if (error.empty()) error = "undecodable";
    }
    return out;
}

Picture PictureDecoder::decode(std::string_view bytes, const PictureLimits& limits) {
    std::string error;
    Picture out = decode(bytes, limits, error);
    if (out.empty()) Log::info("Picture refused: " + error);
    return out;
}

} // namespace spin
