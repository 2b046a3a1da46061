#include "platform/image/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace spin {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return.
struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    int warnings;
    char message[JMSG_LENGTH_MAX];
};

void onFatal(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

// Warnings (a file that ends early, damaged data) count as refusals: the
// bytes came from the network and a half picture is no picture.
void onMessage(j_common_ptr cinfo, int level) {
    auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    if (level < 0 && e->warnings++ == 0) (*cinfo->err->format_message)(cinfo, e->message);
}

// A progressive file can repeat scans without end; each costs a full pass.
constexpr int maxScans = 64;

void onProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > maxScans) {
        auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
        std::snprintf(e->message, sizeof e->message, "more than %d scans", maxScans);
        std::longjmp(e->jump, 1);
    }
}

bool readJpeg(std::string_view bytes, const PictureLimits& limits, Picture& out, std::string& error, JpegErrors& errors,
              jpeg_decompress_struct& cinfo, jpeg_progress_mgr& progress) {
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = onFatal;
    errors.mgr.emit_message = onMessage;
    errors.warnings = 0;
    errors.message[0] = 0;
    if (setjmp(errors.jump)) {
        error = errors.message;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = onProgress;
    cinfo.progress = &progress;
    // The decoder's own working memory is bounded too (coefficient buffers of progressive files).
    cinfo.mem->max_memory_to_use = static_cast<long>(limits.maxDecodedBytes);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!limits.allows(cinfo.image_width, cinfo.image_height, 0, error)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const std::size_t w = cinfo.output_width, h = cinfo.output_height;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.frames.resize(1);
    out.frames[0].rgba.resize(w * h * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.frames[0].rgba.data() + static_cast<std::size_t>(cinfo.output_scanline) * w * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (errors.warnings > 0) {
        error = errors.message;
        return false;
    }
    return true;
}

} // namespace

bool JpegDecoder::decode(std::string_view bytes, const PictureLimits& limits, Picture& out, std::string& error) {
    JpegErrors errors{};
    jpeg_decompress_struct cinfo{};
    jpeg_progress_mgr progress{};
    return readJpeg(bytes, limits, out, error, errors, cinfo, progress);
}

} // namespace spin
