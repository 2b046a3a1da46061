/*
 * Decodes a PNG from memory through libpng into one frame of 8-bit RGBA. decode() owns the input
 * cursor and row list, while readPng() checks the header against the limits and reads rows
 * straight into the frame. On an error, onError() stores the message and jumps back into
 * readPng(), which frees libpng's structures and returns false.
 */
#include "platform/image/PngDecoder.h"

#include <png.h>

#include <cstring>

namespace spin {
namespace {

struct PngInput {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
    std::string* error;
};

void onRead(png_structp png, png_bytep to, png_size_t n) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    // png_error() does not return, so the copy below never runs past the input.
    if (n > in->size - in->at) png_error(png, "the file ends early");
    std::memcpy(to, in->data + in->at, n);
    in->at += n;
}

void onError(png_structp png, png_const_charp message) {
    auto* in = static_cast<PngInput*>(png_get_error_ptr(png));
    *in->error = message;
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints to stderr.
void onWarning(png_structp, png_const_charp) {}

// Everything with a destructor lives in the caller: libpng leaves this
// function by longjmp on any error.
bool readPng(PngInput& in, const PictureLimits& limits, Picture& out, std::vector<png_bytep>& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, onError, onWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Later libpng errors land here. `png` and `info` are set before this point and not changed
    // until they are destroyed, so they are still valid after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &in, onRead);
    // Only a backstop: the sizes are checked against the limits, with a clear reason, below.
    png_set_user_limits(png, 1u << 16, 1u << 16);
    png_set_chunk_cache_max(png, 64);
    png_set_chunk_malloc_max(png, limits.maxChunkBytes);
    // A side chunk over its limit is an error here, not a warning: these bytes are untrusted.
    png_set_benign_errors(png, 0);
    png_read_info(png, info);

    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    if (!limits.allows(w, h, 0, *in.error)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // These bring every colour type to four bytes a pixel: palettes and low-bit greys are
    // expanded, 16-bit samples cut to 8, grey turned to RGB, and opaque alpha added where there is
    // none. They must precede png_read_update_info(), which makes the row size reflect them: 400
    // bytes for 100 pixels.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_error(png, "unexpected row layout");

    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.frames.resize(1);
    out.frames[0].rgba.resize(static_cast<std::size_t>(w) * h * 4);
    // The pointers are taken after the pixel buffer has its final size; resizing it later would
    // leave them dangling.
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.frames[0].rgba.data() + static_cast<std::size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    // Reads on to the closing chunk, so a file cut off after its pixels is refused too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

bool PngDecoder::decode(std::string_view bytes, const PictureLimits& limits, Picture& out, std::string& error) {
    PngInput in{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0, &error};
    std::vector<png_bytep> rows;
    return readPng(in, limits, out, rows);
}

} // namespace spin
