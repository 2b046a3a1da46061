/*
 * Turns colours and pixels into complete PNG, JPEG and GIF files held in strings; writeSeeds then
 * puts a few of them on disk. The PNG and GIF encoders push their output through small callbacks
 * that append to a local string, while the JPEG encoder fills a buffer of its own that is copied
 * out at the end. Every call sets up and tears down its own encoder, so nothing carries over
 * between calls. The GIF frames and gifColour share one palette, which lets a caller predict a
 * frame's corner pixel.
 */
#include "tools/promo/PictureMaker.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace spin::tools {
namespace {

// The I/O pointer is the string that png() handed to png_set_write_fn, so it has to outlive the
// write struct.
void appendPng(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), n);
}
// Does nothing, but has to exist: given a null flush function, libpng falls back to one that
// treats the I/O pointer as a FILE*.
void flushPng(png_structp) {}

// Returning n tells giflib that every byte was taken; a smaller count would be treated as a write
// error.
int appendGif(GifFileType* gif, const GifByteType* data, int n) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(n));
    return n;
}

constexpr Rgba palette[4] = {{230, 60, 60, 255}, {60, 200, 90, 255}, {60, 90, 230, 255}, {250, 210, 40, 255}};

} // namespace

std::string PictureMaker::png(int w, int h, const std::vector<Rgba>& pixels) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to here, for instance when w is 0. The caller then
    // gets an empty string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendPng, flushPng);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // pixels must hold at least w * h entries, as nothing checks it. Rgba is four bytes in R, G,
    // B, A order, so a row can be passed as raw bytes; with w = 4, row 2 starts at pixel 8.
    for (int y = 0; y < h; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(pixels.data() + static_cast<std::size_t>(y) * w));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string PictureMaker::png(int w, int h, Rgba colour) {
    return png(w, h, std::vector<Rgba>(static_cast<std::size_t>(w) * h, colour));
}

std::string PictureMaker::jpeg(int w, int h, Rgba colour, bool progressive) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // Set before the compressor is created, since creation can already report errors. This
    // standard handler exits the process on a fatal error, so w and h must be positive.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows buf itself; buf and size are final only after
    // jpeg_finish_compress, and freeing buf is left to this method.
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // Derives its settings from the input colour space, so that is set above, and resets
    // parameters, so quality and progression come after.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[static_cast<std::size_t>(x) * 3] = colour.r;
        row[static_cast<std::size_t>(x) * 3 + 1] = colour.g;
        row[static_cast<std::size_t>(x) * 3 + 2] = colour.b;
    }
    // The same row is sent for every line; jpeg_write_scanlines advances next_scanline, which ends
    // the loop.
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::string out(reinterpret_cast<const char*>(buf), size);
    jpeg_destroy_compress(&c);
    std::free(buf);
    return out;
}

// i must not be negative. Frame 5 gives palette[1], matching the modulo that gif() uses.
Rgba PictureMaker::gifColour(int i) {
    return palette[i % 4];
}

std::string PictureMaker::gif(int w, int h, int frames, int delayCentis) {
    std::string out;
    int error = 0;
    GifFileType* g = EGifOpen(&out, appendGif, &error);
    if (!g) return {};
    GifColorType colours[4];
    for (int i = 0; i < 4; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // Selects GIF89a, which the extension blocks below require.
    EGifSetGifVersion(g, true);
    EGifPutScreenDesc(g, w, h, 2, 0, map);
    if (frames > 1) {
        // The looping extension browsers read.
        const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        // Sub-block 1 carries the repeat count, low byte first; 0 means loop for ever.
        const GifByteType loop[] = {1, 0, 0};
        EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(g, sizeof app, app);
        EGifPutExtensionBlock(g, sizeof loop, loop);
        EGifPutExtensionTrailer(g);
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(w));
    for (int f = 0; f < frames; ++f) {
        // The delay is split low byte first: 300 becomes 0x2c, 0x01.
        const GifByteType control[] = {0, static_cast<GifByteType>(delayCentis & 0xff),
                                       static_cast<GifByteType>(delayCentis >> 8), 0};
        EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, sizeof control, control);
        EGifPutImageDesc(g, 0, 0, w, h, false, nullptr);
        // Diagonal bands that move one step a frame; pixel (0, 0) has frame f's colour.
        for (int y = 0; y < h; ++y) {
            // Bands are 6 pixels wide along x + y: pixel (7, 0) has index 1 in frame 0 and index 3
            // in frame 2.
            for (int x = 0; x < w; ++x)
                line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(((x + y) / 6 + f) % 4);
            EGifPutLine(g, line.data(), w);
        }
    }
    // Writes the trailer and frees g, so out is complete only after this. The colour map is still
    // ours to free, because giflib took a copy.
    EGifCloseFile(g, &error);
    GifFreeMapObject(map);
    return out;
}

bool PictureMaker::writeSeeds(const std::string& folder) {
    namespace fs = std::filesystem;
    const std::pair<const char*, std::string> files[] = {
        {"png/plain.png", png(4, 3, Rgba{10, 200, 30, 255})},
        {"png/alpha.png", png(2, 2, std::vector<Rgba>{{0, 0, 0, 0}, {255, 0, 0, 128}, {0, 255, 0, 255}, {9, 9, 9, 9}})},
        {"jpeg/baseline.jpg", jpeg(16, 8, Rgba{200, 100, 50, 255})},
        {"jpeg/progressive.jpg", jpeg(16, 16, Rgba{20, 100, 250, 255}, true)},
        {"gif/still.gif", gif(3, 2, 1)},
        {"gif/anim.gif", gif(4, 4, 3, 20)},
    };
    std::error_code ec;
    for (const auto& [name, bytes] : files) {
        const fs::path path = fs::path(folder) / name;
        // The error code is not looked at; a folder that could not be made shows up as a failed
        // stream below.
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    return true;
}

} // namespace spin::tools
