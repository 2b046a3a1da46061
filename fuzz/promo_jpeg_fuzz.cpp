// Feeds arbitrary bytes to the Jpeg decoder under its default limits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/image/JpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    spin::Picture out;
    std::string error;
    spin::JpegDecoder::decode(std::string_view(reinterpret_cast<const char*>(data), size), spin::PictureLimits{}, out,
                              error);
    return 0;
}
